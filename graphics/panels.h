// Bevelled frames and panels: the look of every control and screen panel,
// drawn into the frame they are handed; the forms without a frame draw into
// the DrawTarget.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace graphics {

// `rings` one-pixel rings around the inner area (x, y)-(x + dx, y + dy),
// innermost first; each ring's top row and left column are light, its bottom
// row and right column dark. The inner area is not touched. Nothing when
// rings is 0 or less.
void DrawBevel(FrameSpan frame, uint16_t x, uint16_t y, uint16_t dx, uint16_t dy, uint8_t light,
               uint8_t dark, int16_t rings);
void DrawBevel(uint16_t x, uint16_t y, uint16_t dx, uint16_t dy, uint8_t light, uint8_t dark,
               int16_t rings);

// DrawBevel, then the inner area filled with `fill`.
void DrawPanel(FrameSpan frame, uint16_t x, uint16_t y, uint16_t dx, uint16_t dy, uint8_t light,
               uint8_t dark, uint8_t fill, int16_t rings);
void DrawPanel(uint16_t x, uint16_t y, uint16_t dx, uint16_t dy, uint8_t light, uint8_t dark,
               uint8_t fill, int16_t rings);

}  // namespace graphics
