#include "graphics/fonts.h"

namespace graphics {

namespace {

constexpr FontDescriptor kDefaultFont{DefaultFontGlyphs.data(), 1, 8, 8};
constexpr FontDescriptor kSmallFontUnselected{nullptr, 1, 6, 5};

}  // namespace

constinit const FontDescriptor DefaultFont = kDefaultFont;
constinit FontDescriptor SmallFont = kSmallFontUnselected;
constinit FontDescriptor CurrentFont = kDefaultFont;

void SelectSmallFont() {
  SmallFont.glyphs = SmallFontGlyphs.data();
  CurrentFont = SmallFont;
}

void SelectDefaultFont() { CurrentFont = DefaultFont; }

void ResetFonts() {
  SmallFont = kSmallFontUnselected;
  CurrentFont = kDefaultFont;
}

}  // namespace graphics
