// The canvas as a control gives it, and the odd points that name its blocks.
// The block of an odd point (x, y) is the four pixels from (x - 1, y - 1)
// to (x, y): the point is its bottom-right pixel.
#pragma once

#include <cstdint>

#include "toolkit/control.h"

namespace editor {

struct CanvasArea {
  int16_t x = 0;
  int16_t y = 0;
  uint16_t span = 0;
  uint16_t limit = 0;
};

CanvasArea CanvasAreaOf(const toolkit::Control& control);

// The point made odd in both coordinates.
inline constexpr uint16_t OddCoordinate(uint16_t value) { return static_cast<uint16_t>(value | 1); }

// True when the block of the odd point is not on the outermost ring of the
// canvas's blocks, so its eight neighbours lie on the canvas too.
bool InsideOuterRing(const CanvasArea& canvas, int32_t x, int32_t y);

}  // namespace editor
