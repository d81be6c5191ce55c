// The selection's outline, drawn by inverting blocks so that drawing it a
// second time restores the screen.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace editor {

// Inverts n blocks of the frame from the block of (x OR 1, y OR 1), going
// right or down: each block's four pixels become its bottom-left pixel XOR
// 0x7F.
void XorBlockRun(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint16_t n, bool horizontal);

// The four sides of the w x h block rectangle from the block of (x, y). The
// corner at (x, y) is inverted twice and the one at (x + 2w, y + 2h) not at
// all.
void XorRectangle(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint16_t w, uint16_t h);

}  // namespace editor
