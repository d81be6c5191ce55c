// The dot: one block in one colour.
#pragma once

#include <cstdint>

namespace editor {

// Writes the colour to (x, y), (x - 1, y), (x, y - 1) and (x - 1, y - 1) in
// the DrawTarget, in that order: the block of the odd point (x, y).
void PaintBlock(uint16_t x, uint16_t y, uint8_t colour);

}  // namespace editor
