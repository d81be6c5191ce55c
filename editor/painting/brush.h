// The two brushes: the small one paints a plus of five blocks, the large one
// a 3 x 3 square of nine.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/frame.h"

namespace editor {

// Entry i is the offset in screen pixels of brush block i from the pointer's
// block: first the block itself and its four direct neighbours, then the
// four diagonal ones.
inline constexpr std::array<int16_t, 9> BrushOffsetX = {0, -2, 2, 0, 0, -2, -2, 2, 2};
inline constexpr std::array<int16_t, 9> BrushOffsetY = {0, 0, 0, -2, 2, -2, 2, -2, 2};

inline constexpr uint16_t kSmallBrushBlocks = 5;
inline constexpr uint16_t kLargeBrushBlocks = 9;

// Paints the first `blocks` brush blocks (at most 9) around the odd point.
void PaintBrush(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint16_t blocks, uint8_t colour);

}  // namespace editor
