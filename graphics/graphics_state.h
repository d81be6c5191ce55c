// Everything the graphics core changes while it runs, held in one struct so
// that putting it back to its program-start state is one assignment. The
// programs name its members where they use them (graphicsState.currentFont).
#pragma once

#include <cstdint>

#include "graphics/font_descriptor.h"

namespace graphics {

struct GraphicsState {
  // Double buffering asked for by the toolkit's start-up.
  bool doubleBuffered = false;
  // The adopted back frame; null while the screen is the draw target.
  uint8_t* backFrame = nullptr;
  // The small font (advance 6, height 5); its glyphs stay null until the
  // first SelectSmallFont.
  FontDescriptor smallFont = kSmallFontUnselected;
  // The font text is drawn in.
  FontDescriptor currentFont = DefaultFont;
};

constinit inline GraphicsState graphicsState{};

}  // namespace graphics
