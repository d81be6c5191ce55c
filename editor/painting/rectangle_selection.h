// The right button with the stamping tools: a drag from the anchor to the
// pointer flashes the rectangle's outline and grabs it into the clipboard.
#pragma once

#include <cstdint>

#include "editor/painting/canvas_area.h"
#include "graphics/frame.h"

namespace editor {

// Sets the anchor at the odd point when there is none. Otherwise measures the
// rectangle from the anchor to the point, moving the anchor when the point
// lies left of or above it, flashes its outline in the frame for two
// retraces and grabs it from the frame, both corner blocks included; a
// rectangle without width or height empties the clipboard.
void SelectRectangle(graphics::FrameSpan frame, int16_t x, int16_t y, const CanvasArea& canvas);

}  // namespace editor
