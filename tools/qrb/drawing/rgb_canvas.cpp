/*
 * Keeps a picture as one block of bytes, three a pixel, row after row without padding. Writing is
 * clipped to the canvas, so drawing code may run over the edge, but at() reads unchecked and needs
 * a position inside.
 */
#include "tools/qrb/drawing/rgb_canvas.h"

#include <algorithm>

namespace qrb {

RgbCanvas::RgbCanvas(uint32_t width, uint32_t height, Rgb8 background)
    : width_(width), height_(height), samples_(size_t{width} * height * 3) {
  fillRect(0, 0, width, height, background);
}

void RgbCanvas::set(uint32_t x, uint32_t y, Rgb8 colour) {
  if (x >= width_ || y >= height_) return;
  // In a canvas 10 wide, pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
  size_t at = (size_t{y} * width_ + x) * 3;
  samples_[at] = colour.red;
  samples_[at + 1] = colour.green;
  samples_[at + 2] = colour.blue;
}

void RgbCanvas::fillRect(uint32_t x, uint32_t y, uint32_t width, uint32_t height, Rgb8 colour) {
  for (uint32_t row = y; row < y + height && row < height_; ++row) {
    for (uint32_t column = x; column < x + width && column < width_; ++column) {
      set(column, row, colour);
    }
  }
}

Rgb8 RgbCanvas::at(uint32_t x, uint32_t y) const {
  size_t at = (size_t{y} * width_ + x) * 3;
  return {samples_[at], samples_[at + 1], samples_[at + 2]};
}

RgbCanvas RgbCanvas::enlarged(uint32_t scale) const {
  RgbCanvas large(width_ * scale, height_ * scale, Rgb8{});
  const size_t largeRow = size_t{large.width_} * 3;
  for (uint32_t y = 0; y < height_; ++y) {
    const uint8_t* from = samples_.data() + size_t{y} * width_ * 3;
    // At scale 3, source row 2 starts at output row 6.
    uint8_t* first = large.samples_.data() + size_t{y} * scale * largeRow;
    uint8_t* to = first;
    for (uint32_t x = 0; x < width_; ++x, from += 3) {
      for (uint32_t copy = 0; copy < scale; ++copy, to += 3) std::copy(from, from + 3, to);
    }
    // The first output row is already complete, so copying starts at 1 and repeats it below.
    for (uint32_t copy = 1; copy < scale; ++copy) {
      std::copy(first, first + largeRow, first + copy * largeRow);
    }
  }
  return large;
}

}  // namespace qrb
