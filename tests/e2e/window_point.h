// Where a frame pixel lies in the window, worked out the way the window
// lays the frame out: the largest centred rectangle of shape 4:3 that fits
// the window, 320 columns and 200 rows across it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace e2e {

struct WindowPoint {
  int32_t x;
  int32_t y;
};

// The centre of frame pixel (column, row) in a window of the given size.
inline WindowPoint WindowPointOf(int32_t windowWidth, int32_t windowHeight, uint16_t column,
                                 uint16_t row) {
  const int64_t width = std::min<int64_t>(windowWidth, int64_t{windowHeight} * 4 / 3);
  const int64_t height = width * 3 / 4;
  const int64_t left = (windowWidth - width) / 2;
  const int64_t top = (windowHeight - height) / 2;
  return WindowPoint{static_cast<int32_t>(left + (2 * column + 1) * width / 640),
                     static_cast<int32_t>(top + (2 * row + 1) * height / 400)};
}

}  // namespace e2e
