/*
 * Draws counted strings character by character as one-bit glyphs in the current font. Plain,
 * shadowed and centred text all end in DrawCharacters, which reads graphicsState.currentFont, so a
 * font must be selected before the call. Centring uses that font's advance as well.
 */
#include "graphics/fonts.h"
#include "graphics/mono_bitmap.h"
#include "platform/pc/display.h"

namespace graphics {

namespace {

constexpr uint8_t kCentredShadow = 8;

// The small font has glyphs for codes 33 to 95 only; lower case and the
// signs after it borrow the glyph 32 codes lower. False for no glyph.
bool SmallGlyphOf(uint8_t code, uint16_t& glyph) {
  // 'A' (65) gives 32; 'a' (97) gives 64, lowered to the same 32. A space gives -1, and code 128
  // still gives 63 after lowering, so neither has a glyph.
  int index = code - 33;
  if (index > 62) index -= 32;
  if (index < 0 || index > 62) return false;
  glyph = static_cast<uint16_t>(index);
  return true;
}

void DrawCharacters(FrameSpan frame, const char* chars, uint16_t count, uint16_t x, uint16_t y,
                    uint8_t colour) {
  const FontDescriptor font = graphicsState.currentFont;
  // The small font is recognised by its glyph pointer. Before its first selection that pointer is
  // null, so a font without glyphs matches too; the null test below keeps it from being drawn.
  const bool small = font.glyphs == graphicsState.smallFont.glyphs;
  for (uint16_t i = 0; i < count; ++i) {
    // Where char is signed, codes above 127 would be negative without this cast.
    const auto code = static_cast<uint8_t>(chars[i]);
    uint16_t glyph = code;
    // SmallGlyphOf runs for the small font only and replaces `glyph`; other fonts are indexed by
    // the code itself.
    if (font.glyphs != nullptr && (!small || SmallGlyphOf(code, glyph))) {
      DrawMonoBitmap(frame, font.glyphs, glyph, x, y, colour, font.bytesPerRow, font.height);
    }
    x = static_cast<uint16_t>(x + font.advance);
  }
}

void DrawShadowCharacters(FrameSpan frame, const char* chars, uint16_t count, uint16_t x,
                          uint16_t y, uint8_t colour, uint8_t shadow) {
  // The shadow goes first so that the text covers it where they overlap.
  DrawCharacters(frame, chars, count, static_cast<uint16_t>(x + 1), static_cast<uint16_t>(y + 1),
                 shadow);
  DrawCharacters(frame, chars, count, x, y, colour);
}

}  // namespace

void DrawText(FrameSpan frame, const platform::CountedString& text, uint16_t x, uint16_t y,
              uint8_t colour) {
  DrawCharacters(frame, text.chars.data(), text.length, x, y, colour);
}

void DrawText(const platform::CountedString& text, uint16_t x, uint16_t y, uint8_t colour) {
  DrawText(DrawTargetSegment(), text, x, y, colour);
}

void DrawShadowText(FrameSpan frame, const platform::CountedString& text, uint16_t x, uint16_t y,
                    uint8_t colour, uint8_t shadow) {
  DrawShadowCharacters(frame, text.chars.data(), text.length, x, y, colour, shadow);
}

void DrawShadowText(const platform::CountedString& text, uint16_t x, uint16_t y, uint8_t colour,
                    uint8_t shadow) {
  DrawShadowText(DrawTargetSegment(), text, x, y, colour, shadow);
}

void DrawCentredText(FrameSpan frame, const platform::CountedString& text, uint16_t y,
                     uint8_t colour) {
  const uint16_t advance = graphicsState.currentFont.advance;
  // A font without an advance puts every character at one place: nothing to cut.
  const uint16_t fits = advance == 0 ? text.length : platform::kFrameWidth / advance;
  const uint16_t count = text.length < fits ? text.length : fits;
  // Five characters of advance 8 take 40 pixels, so x is (320 - 40) / 2 = 140. The cut to `fits`,
  // 40 characters here, keeps the difference from going below 0.
  const auto x = static_cast<uint16_t>(
      static_cast<uint16_t>(platform::kFrameWidth - count * advance) >> 1);
  DrawShadowCharacters(frame, text.chars.data(), count, x, y, colour, kCentredShadow);
}

void DrawCentredText(const platform::CountedString& text, uint16_t y, uint8_t colour) {
  DrawCentredText(DrawTargetSegment(), text, y, colour);
}

}  // namespace graphics
