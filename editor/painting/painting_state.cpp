/*
 * Judges the clipboard by sizes alone; a zero width or height means empty.
 */
#include "editor/painting/painting_state.h"

namespace editor {

bool ClipboardFilled() { return editorState.clipWidth != 0 && editorState.clipHeight != 0; }

bool ClipboardHolds(int16_t width, int16_t height) {
  constexpr int16_t kLargestSide = 255;
  if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) return false;
  // Computed in 32 bits because 255 x 256 is 65280, too large for int16_t.
  return int32_t{width} * (int32_t{height} + 1) <= int32_t{kClipboardSize};
}

}  // namespace editor
