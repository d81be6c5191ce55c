// The dot: one block in one colour.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace editor {

// Writes the colour to (x, y), (x - 1, y), (x, y - 1) and (x - 1, y - 1) in
// the frame, in that order: the block of the odd point (x, y).
void PaintBlock(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint8_t colour);

}  // namespace editor
