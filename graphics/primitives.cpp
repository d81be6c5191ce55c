/*
 * Turns coordinates into segment offsets and writes single pixels, rows, columns and rectangles
 * there. Horizontal runs go through FillWords, which writes two bytes at a time, so odd lengths
 * need one extra byte. Vertical lines step one frame width per pixel.
 */
#include "graphics/primitives.h"

#include <cstring>

#include "graphics/pixel_runs.h"

namespace graphics {

void PutPixel(FrameSpan frame, uint16_t x, uint16_t y, uint8_t colour) {
  frame.data()[FrameOffset(x, y)] = colour;
}

void DrawHLine(FrameSpan frame, uint16_t x, uint16_t y, uint16_t length, uint8_t colour) {
  uint8_t* const segment = frame.data();
  uint16_t offset = FrameOffset(x, y);
  // The odd pixel goes first: length 5 is one byte, then two words.
  if (length & 1u) {
    segment[offset] = colour;
    ++offset;
  }
  FillWords(segment, offset, static_cast<uint16_t>(length / 2), colour);
}

void DrawHLine(uint16_t x, uint16_t y, uint16_t length, uint8_t colour) {
  DrawHLine(DrawTargetSegment(), x, y, length, colour);
}

void DrawVLine(FrameSpan frame, uint16_t x, uint16_t y, uint16_t length, uint8_t colour) {
  uint8_t* const segment = frame.data();
  uint16_t offset = FrameOffset(x, y);
  for (uint16_t left = length; left != 0; --left) {
    segment[offset] = colour;
    offset = static_cast<uint16_t>(offset + platform::kFrameWidth);
  }
}

void DrawVLine(uint16_t x, uint16_t y, uint16_t length, uint8_t colour) {
  DrawVLine(DrawTargetSegment(), x, y, length, colour);
}

void FillRect(FrameSpan frame, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
              uint8_t colour) {
  // The corners are inclusive: x1 = 10 and x2 = 14 give 5, while x2 = 9 gives 0, which passes the
  // test below but writes nothing.
  const auto width = static_cast<int16_t>(x2 - x1 + 1);
  const auto lastRow = static_cast<int16_t>(y2 - y1);
  if (width < 0 || lastRow < 0) return;
  uint8_t* const segment = frame.data();
  uint16_t rowStart = FrameOffset(x1, y1);
  const auto words = static_cast<uint16_t>(width / 2);
  for (int32_t row = 0; row <= lastRow; ++row) {
    const uint16_t odd = FillWords(segment, rowStart, words, colour);
    // FillWords returns the offset behind its words; for width 1 it wrote none, so this is the
    // row's only pixel.
    if (width & 1) segment[odd] = colour;
    rowStart = static_cast<uint16_t>(rowStart + platform::kFrameWidth);
  }
}

void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour) {
  FillRect(DrawTargetSegment(), x1, y1, x2, y2, colour);
}

}  // namespace graphics
