// A bare frame to paint into: a zeroed segment of its own on the heap, so
// that a reach past its end is the sanitizer's to see, for the drawing calls
// that are handed their frame. Nothing of the machine is needed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graphics/frame.h"
#include "tests/support/frame_compare.h"

namespace bare_frame {

class BareFrame {
 public:
  graphics::FrameSpan Target() { return *segment_; }
  const uint8_t* Bytes() const { return segment_->data(); }
  // Its first 64,000 bytes become the frame's.
  void Lay(const frame_compare::Frame& frame) {
    std::memcpy(segment_->data(), frame.data(), frame.size());
  }
  frame_compare::Frame Painted() const { return frame_compare::CopyFrame(segment_->data()); }

 private:
  std::unique_ptr<graphics::FrameSegment> segment_ = std::make_unique<graphics::FrameSegment>();
};

// True while every byte of the screen's segment is 0, as a reset leaves it:
// a call handed a bare frame must not draw on the screen.
inline ::testing::AssertionResult ScreenIsBlank() {
  const uint8_t* const screen = graphics::ScreenFrame();
  const uint8_t* const drawn =
      std::find_if(screen, screen + platform::kSegmentSize, [](uint8_t b) { return b != 0; });
  if (drawn == screen + platform::kSegmentSize) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen was drawn on at offset " << (drawn - screen);
}

}  // namespace bare_frame
