// The right button with the tools that pick (tools.h): the colour under the
// pointer becomes the selected colour.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace editor {

// editorState.selectedColour := the frame's pixel at (x, y) - 16; -16 for
// colour 0.
void PickColour(graphics::ConstFrameSpan frame, uint16_t x, uint16_t y);

}  // namespace editor
