/*
 * Paints a block as four single pixels up and left of its odd point: (101, 51) covers columns 100
 * to 101 and rows 50 to 51.
 */
#include "editor/painting/paint_block.h"

#include "graphics/primitives.h"

namespace editor {

void PaintBlock(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint8_t colour) {
  // An odd coordinate is at least 1, so neither subtraction wraps below zero.
  const auto left = static_cast<uint16_t>(x - 1);
  const auto above = static_cast<uint16_t>(y - 1);
  graphics::PutPixel(frame, x, y, colour);
  graphics::PutPixel(frame, left, y, colour);
  graphics::PutPixel(frame, x, above, colour);
  graphics::PutPixel(frame, left, above, colour);
}

}  // namespace editor
