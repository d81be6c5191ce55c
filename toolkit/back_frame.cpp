#include "toolkit/back_frame.h"

#include <new>

#include "platform/pc/runtime.h"

namespace toolkit {

namespace {

constexpr uint16_t kHeapOverflow = 203;

// Never freed: the frame belongs to the program until it ends.
graphics::FrameSegment* segment = nullptr;

}  // namespace

graphics::FrameSegment& BackFrameSegment() {
  if (segment == nullptr) {
    segment = new (std::nothrow) graphics::FrameSegment{};
    if (segment == nullptr) platform::RunTimeError(kHeapOverflow);
  }
  return *segment;
}

}  // namespace toolkit
