// The picture a person sees, kept from one present to the next and
// composed again only when what it is made of changed: the video segment,
// the colour table, or whether and where the mouse cursor shows. A program
// that waits presents the same frame 70 times a second, and comparing its
// 65 kilobytes costs a fraction of composing 256 kilobytes of pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc/display.h"
#include "platform/pc/display_internal.h"

namespace platform::detail {

class VisibleFrameCache {
 public:
  // 320 x 200 pixels of 0xAARRGGBB, as ComposeVisibleFrame gives them now;
  // valid until the next call. changed tells whether they differ from
  // those of the call before.
  const uint32_t* Current(bool& changed);

 private:
  bool composed_ = false;
  std::vector<uint8_t> segment_ = std::vector<uint8_t>(kFrameSize);
  std::array<uint8_t, kColourTableBytes> levels_{};
  bool cursorShown_ = false;
  uint16_t cursorColumn_ = 0;
  uint16_t cursorRow_ = 0;
  std::vector<uint32_t> pixels_ = std::vector<uint32_t>(kFrameSize);
};

}  // namespace platform::detail
