// A picture worked on in memory: 112 x 93 pixels, one colour-table index a
// byte, row after row with a stride of 112. A spare 94th row follows the
// picture because the scaled transfers can reach one row past it; it must be
// there and hold nothing else.
#pragma once

#include <array>
#include <cstdint>

namespace resource {

inline constexpr uint16_t kPictureWidth = 112;
inline constexpr uint16_t kPictureHeight = 93;
inline constexpr uint16_t kPicturePixels = kPictureWidth * kPictureHeight;           // 10,416
inline constexpr uint16_t kPixelBufferSize = kPictureWidth * (kPictureHeight + 1);  // 10,528

struct ImagePixels {
  std::array<uint8_t, kPixelBufferSize> bytes{};

  uint8_t* data() { return bytes.data(); }
  const uint8_t* data() const { return bytes.data(); }
};

}  // namespace resource
