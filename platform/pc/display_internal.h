// The machine's side of the display: its program-start state and what the
// frame output reads.
#pragma once

#include <cstdint>

namespace platform::detail {

inline constexpr uint16_t kColourTableBytes = 768;

// Segment cleared, text mode, the standard colour table loaded.
void ResetDisplay();
// 256 entries of red, green, blue levels 0 to 63.
const uint8_t* ColourTableLevels();

}  // namespace platform::detail
