// Pixels, runs and filled rectangles in the frame they are handed.
// Coordinates are 16-bit; offsets x + 320 y wrap at 65,536 and nothing is
// clipped, so the caller keeps every pixel inside the 320 x 200 frame. The
// forms without a frame draw into the DrawTarget.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace graphics {

void PutPixel(FrameSpan frame, uint16_t x, uint16_t y, uint8_t colour);

// Pixels x to x + length - 1 of row y; length 0 draws nothing.
void DrawHLine(FrameSpan frame, uint16_t x, uint16_t y, uint16_t length, uint8_t colour);
void DrawHLine(uint16_t x, uint16_t y, uint16_t length, uint8_t colour);

// Pixels y to y + length - 1 of column x; length is at least 1 (0 draws
// nothing).
void DrawVLine(FrameSpan frame, uint16_t x, uint16_t y, uint16_t length, uint8_t colour);
void DrawVLine(uint16_t x, uint16_t y, uint16_t length, uint8_t colour);

// Every pixel from (x1, y1) to (x2, y2), both corners included. With
// x2 = x1 - 1 the rows are empty. Callers keep y1 <= y2 and x1 <= x2 + 1;
// y2 above y1 or x2 below x1 - 1, taken as signed 16-bit differences, draws
// nothing.
void FillRect(FrameSpan frame, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
              uint8_t colour);
void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);

}  // namespace graphics
