/*
 * Keeps video memory, colour table and mode in one displayState and passes waits and mode changes
 * on to the machine's device calls. VideoSegment and ColourTableLevels point into that state, and
 * a reset assigns over it in place, so pointers handed out earlier stay valid.
 */
#include "platform/pc/display.h"

#include "platform/core/device_calls.h"
#include "platform/core/machine_clock.h"
#include "platform/pc/display_internal.h"
#include "platform/pc/standard_colours.h"

namespace platform {

namespace {

constexpr uint8_t kLevelMask = 0x3F;

}  // namespace

uint8_t* VideoSegment() { return detail::displayState.segment.data(); }

void WriteColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* entry = detail::displayState.colourTable.data() + index * 3;
  // Higher bits are dropped, not clamped: 64 is stored as 0.
  entry[0] = red & kLevelMask;
  entry[1] = green & kLevelMask;
  entry[2] = blue & kLevelMask;
}

void ReadColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const uint8_t* entry = detail::displayState.colourTable.data() + index * 3;
  red = entry[0];
  green = entry[1];
  blue = entry[2];
}

void SetVideoMode(VideoMode newMode) {
  const VideoMode previous = detail::displayState.mode;
  if (newMode == VideoMode::Graphics) {
    // Runs for every switch to graphics, even from graphics, and the picture and colours are set
    // afresh each time.
    detail::GraphicsModeEntered();
    detail::displayState.segment.fill(0);
    detail::displayState.colourTable = detail::StandardColourTable();
  }
  detail::displayState.mode = newMode;
  // The mode is already Text when this call is made; setting Text twice calls it once.
  if (newMode == VideoMode::Text && previous == VideoMode::Graphics) detail::GraphicsModeLeft();
}

VideoMode CurrentVideoMode() { return detail::displayState.mode; }

void WaitForRetrace() { detail::RetraceWait(); }

void WaitForRetraceOrInput(uint32_t last) { detail::RetraceOrInputWait(last); }

uint32_t RetraceCount() { return detail::ClockRetraces(); }

namespace detail {

void ResetDisplayState() { displayState = {}; }

const uint8_t* ColourTableLevels() { return detail::displayState.colourTable.data(); }

}  // namespace detail

}  // namespace platform
