/*
 * Assigns a default GraphicsState, which every reference into it then shows.
 */
#include "graphics/reset.h"

#include "graphics/graphics_state.h"

namespace graphics {

void ResetGraphics() { graphicsState = {}; }

}  // namespace graphics
