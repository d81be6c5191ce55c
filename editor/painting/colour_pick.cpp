/*
 * Reads one pixel at its row-by-row offset; pixel 21 selects colour 5, which PaintAt's PaintColour
 * turns back into 21.
 */
#include "editor/painting/colour_pick.h"

#include "editor/editor_state.h"
#include "platform/pc/display.h"

namespace editor {

void PickColour(graphics::ConstFrameSpan frame, uint16_t x, uint16_t y) {
  const uint8_t pixel = frame[static_cast<uint16_t>(x + platform::kFrameWidth * y)];
  editorState.selectedColour = static_cast<int16_t>(pixel - kPictureBase);
}

}  // namespace editor
