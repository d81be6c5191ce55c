/*
 * Resolves which frame drawing goes to and hands display work on to the platform layer. DrawTarget
 * looks at graphicsState.backFrame on each call, so adopting a back frame redirects whatever is
 * drawn afterwards. PresentFrame then carries that picture to the screen.
 */
#include "graphics/frame.h"

#include <cstring>

namespace graphics {

uint8_t* ScreenFrame() { return platform::VideoSegment(); }

uint8_t* DrawTarget() {
  return graphicsState.backFrame != nullptr ? graphicsState.backFrame : ScreenFrame();
}

FrameSpan ScreenSegment() { return FrameSpan(ScreenFrame(), platform::kSegmentSize); }

FrameSpan DrawTargetSegment() { return FrameSpan(DrawTarget(), platform::kSegmentSize); }

uint8_t* BackFrame() { return graphicsState.backFrame; }

// Only the pointer is kept; the caller goes on owning the storage.
void AdoptBackFrame(FrameSegment& segment) { graphicsState.backFrame = segment.data(); }

void WaitRetrace() { platform::WaitForRetrace(); }

uint32_t RetraceCount() { return platform::RetraceCount(); }

void WaitRetraceOrInput(uint32_t last) { platform::WaitForRetraceOrInput(last); }

void WaitRetraces(uint16_t count) {
  // A count of 0 makes `last` the current count, so the loop never waits.
  const uint32_t last = RetraceCount() + count;
  while (RetraceCount() < last) WaitRetraceOrInput(last);
}

void PresentFrame() {
  if (!graphicsState.doubleBuffered) return;
  uint8_t* const target = DrawTarget();
  uint8_t* const screen = ScreenFrame();
  // Double buffering can be on before a back frame is adopted; both pointers are then the display
  // memory, and memcpy needs ranges that do not overlap.
  if (target == screen) return;
  std::memcpy(screen, target, platform::kFrameSize);
}

void SetGraphicsMode() {
  WaitRetrace();
  platform::SetVideoMode(platform::VideoMode::Graphics);
}

void SetTextMode() {
  WaitRetrace();
  platform::SetVideoMode(platform::VideoMode::Text);
}

void SetColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  platform::WriteColour(index, red, green, blue);
}

void GetColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  platform::ReadColour(index, red, green, blue);
}

void ClearFrame(uint8_t colour) { std::memset(DrawTarget(), colour, platform::kFrameSize); }

}  // namespace graphics
