#include "platform/pc/display.h"

#include <array>

#include "platform/device_calls.h"
#include "platform/machine_clock.h"
#include "platform/pc/display_internal.h"
#include "platform/pc/standard_colours.h"

namespace platform {

namespace {

constexpr uint8_t kLevelMask = 0x3F;

std::array<uint8_t, kSegmentSize> segment{};
std::array<uint8_t, detail::kColourTableBytes> colourTable{};
VideoMode mode = VideoMode::Text;

void LoadStandardColours() {
  for (uint16_t i = 0; i < kColourCount; ++i) {
    const detail::ColourLevels c = detail::StandardColour(static_cast<uint8_t>(i));
    WriteColour(static_cast<uint8_t>(i), c.red, c.green, c.blue);
  }
}

}  // namespace

uint8_t* VideoSegment() { return segment.data(); }

void WriteColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* entry = colourTable.data() + index * 3;
  entry[0] = red & kLevelMask;
  entry[1] = green & kLevelMask;
  entry[2] = blue & kLevelMask;
}

void ReadColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const uint8_t* entry = colourTable.data() + index * 3;
  red = entry[0];
  green = entry[1];
  blue = entry[2];
}

void SetVideoMode(VideoMode newMode) {
  const VideoMode previous = mode;
  if (newMode == VideoMode::Graphics) {
    detail::GraphicsModeEntered();
    segment.fill(0);
    LoadStandardColours();
  }
  mode = newMode;
  if (newMode == VideoMode::Text && previous == VideoMode::Graphics) detail::GraphicsModeLeft();
}

VideoMode CurrentVideoMode() { return mode; }

void WaitForRetrace() { detail::RetraceWait(); }

uint32_t RetraceCount() { return detail::ClockRetraces(); }

uint8_t LevelToEightBits(uint8_t level) {
  return static_cast<uint8_t>(((level & kLevelMask) * 255u + 31u) / 63u);
}

namespace detail {

void ResetDisplay() {
  segment.fill(0);
  LoadStandardColours();
  mode = VideoMode::Text;
}

const uint8_t* ColourTableLevels() { return colourTable.data(); }

}  // namespace detail

}  // namespace platform
