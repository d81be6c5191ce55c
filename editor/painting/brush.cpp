/*
 * Paints a brush as repeated PaintBlock calls over the first entries of the offset tables, so five
 * give the plus and nine the square.
 */
#include "editor/painting/brush.h"

#include <algorithm>

#include "editor/painting/paint_block.h"

namespace editor {

void PaintBrush(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint16_t blocks,
                uint8_t colour) {
  // The offset tables hold nine entries, so a larger count would read past their end.
  const uint16_t count = std::min<uint16_t>(blocks, kLargeBrushBlocks);
  for (uint16_t i = 0; i < count; ++i) {
    PaintBlock(frame, static_cast<uint16_t>(x + BrushOffsetX[i]),
               static_cast<uint16_t>(y + BrushOffsetY[i]), colour);
  }
}

}  // namespace editor
