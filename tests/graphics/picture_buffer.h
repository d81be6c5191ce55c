// A picture buffer for the transfer tests: pictureWidth x pictureHeight
// bytes and exactly one spare row behind them, so that the sanitizer build
// catches any transfer that reaches further.
#pragma once

#include <cstdint>
#include <vector>

namespace graphics_test {

class PictureBuffer {
 public:
  PictureBuffer(uint16_t width, uint16_t height, uint8_t fill = 0)
      : width_(width), height_(height), bytes_(size_t{width} * (height + 1u), fill) {}

  // Every pixel, the spare row too, a colour from 1 to 250 that differs
  // between neighbours in both directions.
  void FillWithPattern() {
    for (uint32_t v = 0; v <= height_; ++v) {
      for (uint32_t u = 0; u < width_; ++u) At(u, v) = static_cast<uint8_t>(1 + (u * 7 + v * 31) % 250);
    }
  }

  uint8_t& At(uint32_t u, uint32_t v) { return bytes_[v * width_ + u]; }
  uint8_t At(uint32_t u, uint32_t v) const { return bytes_[v * width_ + u]; }

  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  uint16_t width() const { return width_; }
  uint16_t height() const { return height_; }

 private:
  uint16_t width_;
  uint16_t height_;
  std::vector<uint8_t> bytes_;
};

}  // namespace graphics_test
