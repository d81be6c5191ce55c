// The jitter: blocks around the pointer swap places at random.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace editor {

// `count` times, chooses two blocks of the frame among the rangeX x rangeY
// blocks centred on the block whose top-left pixel is (x, y), with the
// shared Random, and swaps them: each block takes the top row of the other
// in both its rows.
void JitterBlocks(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint16_t rangeX,
                  uint16_t rangeY, uint16_t count);

}  // namespace editor
