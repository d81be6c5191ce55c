// A true-colour picture in memory, red, green and blue a pixel, for PNGs
// that show several pictures at once.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/qrb/colours/picture_colours.h"

namespace qrb {

class RgbCanvas {
 public:
  RgbCanvas(uint32_t width, uint32_t height, Rgb8 background);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  const std::vector<uint8_t>& samples() const { return samples_; }

  // Pixels outside the canvas are left alone.
  void set(uint32_t x, uint32_t y, Rgb8 colour);
  void fillRect(uint32_t x, uint32_t y, uint32_t width, uint32_t height, Rgb8 colour);
  Rgb8 at(uint32_t x, uint32_t y) const;

  // The canvas with every pixel a scale x scale block.
  RgbCanvas enlarged(uint32_t scale) const;

 private:
  uint32_t width_;
  uint32_t height_;
  std::vector<uint8_t> samples_;
};

}  // namespace qrb
