/*
 * Looks up characters in a glyph table of five bytes each, one byte a row.
 */
#include "tools/qrb/drawing/small_font_text.h"

#include "graphics/fonts.h"

namespace qrb {

namespace {

constexpr int kFirstCode = 33;
constexpr int kLowerCaseShift = 32;

// The glyph of the character, or -1 for a character drawn as blank.
int GlyphIndex(char c) {
  int g = static_cast<unsigned char>(c) - kFirstCode;
  // Folds lower case onto capitals: 'a' gives 64, then 32, the index of 'A'.
  if (g >= graphics::kSmallGlyphCount) g -= kLowerCaseShift;
  return g >= 0 && g < graphics::kSmallGlyphCount ? g : -1;
}

}  // namespace

bool SmallFontPixel(char c, uint32_t x, uint32_t y) {
  int g = GlyphIndex(c);
  if (g < 0 || x >= kSmallFontHeight || y >= kSmallFontHeight) return false;
  uint8_t row = graphics::SmallFontGlyphs[static_cast<size_t>(g) * kSmallFontHeight + y];
  // The leftmost pixel is the top bit; x = 4 tests 0x08.
  return (row & (0x80u >> x)) != 0;
}

uint32_t SmallFontTextWidth(std::string_view text) {
  return text.empty() ? 0 : static_cast<uint32_t>(text.size()) * kSmallFontAdvance - 1;
}

}  // namespace qrb
