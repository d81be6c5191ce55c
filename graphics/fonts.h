// Bitmap fonts and text. A font is a FontDescriptor; text is drawn in the
// one copied into CurrentFont, glyph by glyph, set bits in the text colour
// and clear bits leaving the frame as it is.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/counted_string.h"

namespace graphics {

// Copied whole when a font is selected, saved or restored. Glyph g starts at
// glyphs + g x height x bytesPerRow.
struct FontDescriptor {
  const uint8_t* glyphs = nullptr;  // none: characters only advance the pen
  uint16_t bytesPerRow = 0;         // only the low 8 bits count
  uint16_t advance = 0;             // pixels from one character's left edge to the next
  uint16_t height = 0;              // rows in a glyph
};

// The 8 x 8 PC character set: 256 glyphs of 8 bytes. Codes 0 to 127 are the
// classic set; 128 to 255 are blank.
inline constexpr uint16_t kDefaultGlyphCount = 256;
extern const std::array<uint8_t, kDefaultGlyphCount * 8> DefaultFontGlyphs;

// 5 x 5 capitals, digits and signs for codes 33 to 95, five bytes a glyph,
// pixels in bits 7 to 3.
inline constexpr uint16_t kSmallGlyphCount = 63;
extern const std::array<uint8_t, kSmallGlyphCount * 5> SmallFontGlyphs;

extern const FontDescriptor DefaultFont;
// Advance 6, height 5; its glyphs stay null until the first SelectSmallFont.
extern FontDescriptor SmallFont;
// The font text is drawn in; the default font at start.
extern FontDescriptor CurrentFont;

void SelectSmallFont();
void SelectDefaultFont();

// Draws the text with its first character's top-left pixel at (x, y); the
// pen moves by the advance after every character, drawn or not. In the small
// font lower case is drawn as capitals and codes without a glyph are skipped.
// Nothing is cut: the caller keeps the text inside the frame.
void DrawText(const platform::CountedString& text, uint16_t x, uint16_t y, uint8_t colour);

// The text in the shadow colour one pixel right and down, then in the colour
// at (x, y) on top.
void DrawShadowText(const platform::CountedString& text, uint16_t x, uint16_t y, uint8_t colour,
                    uint8_t shadow);

// The text with a shadow of colour 8, centred across the 320 pixels and cut
// to the characters that fit.
void DrawCentredText(const platform::CountedString& text, uint16_t y, uint8_t colour);

// CurrentFont back to the default font, the small font without glyphs.
void ResetFonts();

}  // namespace graphics
