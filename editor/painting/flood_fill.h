// The two fills: every block connected to the start block through blocks of
// its colour takes the new colour, through the four direct neighbours or
// through all eight.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/frame.h"

namespace editor {

// Screen offsets, each relative to the previous position. From a block's
// bottom-right pixel they visit the blocks to the left, right, above and
// below (four-way), or left, right, above-left, below-left, above-right,
// below-right, above and below (eight-way); the last entry returns to the
// start.
inline constexpr std::array<int16_t, 5> FillWalk4 = {-2, 4, -642, 1280, -640};
inline constexpr std::array<int16_t, 9> FillWalk8 = {-2, 4, -644, 1280, -1276, 1280, -1282, 1280, -640};

// One level of the fill's stack for every block of the canvas: every level
// holds a block it has just filled, so no fill needs more.
inline constexpr uint16_t kFillStackLevels = 10416;

// Fills from the block of the odd point (x, y) in the frame. Nothing changes
// when that block already has the colour. Each block is tested by its
// bottom-right pixel only and there is no bounds test: the canvas's border,
// which never has a picture colour, keeps the fill inside the canvas, and
// the 16-bit offsets keep it inside the segment.
void FloodFillBlocks(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint8_t colour,
                     bool eightWay);

}  // namespace editor
