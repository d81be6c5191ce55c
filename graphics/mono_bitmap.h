// One-bit-per-pixel bitmaps drawn in one colour over what is there: button
// pictures and font glyphs.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace graphics {

// One or more frames of equal size, stored one after another: within a
// frame rows top to bottom, within a row bytes left to right, bit 7 the
// leftmost pixel, a 1 bit drawn. The number of frames is the drawer's
// business.
struct MonoBitmap {
  uint16_t bytesPerRow = 0;  // only the low 8 bits count; a row is 8 x that wide
  uint16_t rows = 0;         // at least 1 for anything to show
  const uint8_t* frames = nullptr;
};

// Frame `frame` of the stack at `bits`, top-left pixel at (x, y), into the
// target. The frame starts at bits + frame x rows x bytesPerRow, a 16-bit
// product.
void DrawMonoBitmap(FrameSpan target, const uint8_t* bits, uint16_t frame, uint16_t x, uint16_t y,
                    uint8_t colour, uint16_t bytesPerRow, uint16_t rows);

// DrawMonoBitmap of the record's frames with its own sizes; without a
// target, into the DrawTarget.
void DrawBitmap(FrameSpan target, const MonoBitmap& bitmap, uint16_t frame, uint16_t x, uint16_t y,
                uint8_t colour);
void DrawBitmap(const MonoBitmap& bitmap, uint16_t frame, uint16_t x, uint16_t y, uint8_t colour);

}  // namespace graphics
