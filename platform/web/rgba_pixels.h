// Pixels as the browser's canvas takes them: red, green, blue, alpha bytes.
#pragma once

#include <cstdint>

#include "platform/pc/display.h"

namespace platform::detail {

// 320 x 200 pixels of 0xAARRGGBB to as many groups of four bytes.
inline void ToRgba(const uint32_t* pixels, uint8_t* rgba) {
  for (uint32_t i = 0; i < kFrameSize; ++i) {
    const uint32_t pixel = pixels[i];
    rgba[i * 4] = static_cast<uint8_t>(pixel >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(pixel >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(pixel);
    rgba[i * 4 + 3] = static_cast<uint8_t>(pixel >> 24);
  }
}

}  // namespace platform::detail
