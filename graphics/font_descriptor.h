// What a bitmap font is, and the glyph tables of the two built-in fonts.
#pragma once

#include <array>
#include <cstdint>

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

inline constexpr FontDescriptor DefaultFont{DefaultFontGlyphs.data(), 1, 8, 8};
// The small font before the first SelectSmallFont attaches its glyphs.
inline constexpr FontDescriptor kSmallFontUnselected{nullptr, 1, 6, 5};

}  // namespace graphics
