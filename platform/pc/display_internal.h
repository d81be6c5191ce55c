// The machine's side of the display: its state and its reset, and what the
// frame output reads.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/display.h"
#include "platform/pc/standard_colours.h"

namespace platform::detail {

// At program start: the segment cleared, the standard colour table loaded,
// text mode.
struct DisplayState {
  std::array<uint8_t, kSegmentSize> segment{};
  ColourTable colourTable = StandardColourTable();
  VideoMode mode = VideoMode::Text;
};

inline DisplayState displayState;

// The display as at program start; the machine's reset calls it.
void ResetDisplayState();

// 256 entries of red, green, blue levels 0 to 63.
const uint8_t* ColourTableLevels();

}  // namespace platform::detail
