// The two stamps: the clipboard drawn onto the canvas, each picture pixel a
// block, opaque or with colour 0 left out.
#pragma once

#include <cstdint>

#include "editor/painting/canvas_area.h"
#include "graphics/frame.h"

namespace editor {

// The odd point of the stamp's top-left block for a stamp centred near the
// odd pointer point.
int16_t StampCorner(int16_t pointer, int16_t clipSize);

// Draws the clipboard into the frame with its top-left block at the odd
// point, but only when the whole stamp lies on the canvas.
void StampClipboard(graphics::FrameSpan frame, int16_t x, int16_t y, const CanvasArea& canvas,
                    bool transparent);

}  // namespace editor
