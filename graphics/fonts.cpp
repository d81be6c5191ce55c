/*
 * Switches the text font by copying a whole descriptor into CurrentFont.
 */
#include "graphics/fonts.h"

namespace graphics {

void SelectSmallFont() {
  SmallFont.glyphs = SmallFontGlyphs.data();
  CurrentFont = SmallFont;
}

void SelectDefaultFont() { CurrentFont = DefaultFont; }

}  // namespace graphics
