// Bitmap fonts and text. A font is a FontDescriptor; text is drawn in the
// one copied into graphicsState.currentFont, glyph by glyph, set bits in the
// text colour and clear bits leaving the frame as it is. Each call draws into
// the frame it is handed; the forms without a frame draw into the DrawTarget.
#pragma once

#include <cstdint>

#include "graphics/font_descriptor.h"
#include "graphics/frame.h"
#include "graphics/graphics_state.h"
#include "platform/pc/counted_string.h"

namespace graphics {

// graphicsState.smallFont (advance 6, height 5) and graphicsState.currentFont,
// the font text is drawn in, live in graphics_state.h.

void SelectSmallFont();
void SelectDefaultFont();

// Draws the text with its first character's top-left pixel at (x, y); the
// pen moves by the advance after every character, drawn or not. In the small
// font lower case is drawn as capitals and codes without a glyph are skipped.
// Nothing is cut: the caller keeps the text inside the frame.
void DrawText(FrameSpan frame, const platform::CountedString& text, uint16_t x, uint16_t y,
              uint8_t colour);
void DrawText(const platform::CountedString& text, uint16_t x, uint16_t y, uint8_t colour);

// The text in the shadow colour one pixel right and down, then in the colour
// at (x, y) on top.
void DrawShadowText(FrameSpan frame, const platform::CountedString& text, uint16_t x, uint16_t y,
                    uint8_t colour, uint8_t shadow);
void DrawShadowText(const platform::CountedString& text, uint16_t x, uint16_t y, uint8_t colour,
                    uint8_t shadow);

// The text with a shadow of colour 8, centred across the 320 pixels and cut
// to the characters that fit.
void DrawCentredText(FrameSpan frame, const platform::CountedString& text, uint16_t y,
                     uint8_t colour);
void DrawCentredText(const platform::CountedString& text, uint16_t y, uint8_t colour);

}  // namespace graphics
