// The stroke: a line of blocks from the last point of a drag to the pointer.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace editor {

// A segment always takes this many steps, 151 blocks, whatever its length.
inline constexpr int32_t kStrokeSteps = 150;

// Block i, for i from 0 to 150, is the one of the point
// (x0 + (x1 - x0) i / 150, y0 + (y1 - y0) i / 150) made odd, the division
// truncated toward zero: block 0 at the start, block 150 at the end.
void StrokeLine(graphics::FrameSpan frame, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                uint8_t colour);

}  // namespace editor
