// Text in the programs' small 5 x 5 font, for labels the tool draws into
// its own pictures. Characters are mapped as the programs map them: lower
// case as capitals, codes without a glyph as blank space.
#pragma once

#include <cstdint>
#include <string_view>

namespace qrb {

inline constexpr uint32_t kSmallFontAdvance = 6;
inline constexpr uint32_t kSmallFontHeight = 5;

// Whether pixel (x, y), 0 to 4 each, of the character's glyph is set.
bool SmallFontPixel(char c, uint32_t x, uint32_t y);

// The width of the text's ink: six pixels a character, less the blank
// column after the last.
uint32_t SmallFontTextWidth(std::string_view text);

// Calls plot(x, y) for every set pixel of the text, its top-left at (0, 0).
template <typename Plot>
void ForEachSmallFontPixel(std::string_view text, Plot plot) {
  for (uint32_t i = 0; i < text.size(); ++i) {
    for (uint32_t y = 0; y < kSmallFontHeight; ++y) {
      for (uint32_t x = 0; x < kSmallFontHeight; ++x) {
        if (SmallFontPixel(text[i], x, y)) plot(i * kSmallFontAdvance + x, y);
      }
    }
  }
}

}  // namespace qrb
