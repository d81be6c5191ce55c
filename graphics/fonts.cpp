/*
 * Changes fonts by copying a descriptor into graphicsState.currentFont, the small one with its
 * glyphs attached first.
 */
#include "graphics/fonts.h"

namespace graphics {

void SelectSmallFont() {
  graphicsState.smallFont.glyphs = SmallFontGlyphs.data();
  graphicsState.currentFont = graphicsState.smallFont;
}

void SelectDefaultFont() { graphicsState.currentFont = DefaultFont; }

}  // namespace graphics
