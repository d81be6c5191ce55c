#include "graphics/reset.h"

#include "graphics/fonts.h"
#include "graphics/frame.h"

namespace graphics {

void ResetGraphics() {
  ResetFrameState();
  ResetFonts();
}

}  // namespace graphics
