/*
 * Draws the clipboard at double size: the odd point StampCorner derives from the pointer is the
 * kind StampClipboard takes, tests against the canvas and draws from.
 */
#include "editor/painting/stamp.h"

#include "editor/painting/painting_state.h"
#include "graphics/scaled_transfer.h"

namespace editor {

// Pointer 101 with size 4 gives 98, made odd as 99; size 3 gives 99 directly.
int16_t StampCorner(int16_t pointer, int16_t clipSize) {
  return static_cast<int16_t>((pointer - (clipSize - 1)) | 1);
}

void StampClipboard(graphics::FrameSpan frame, int16_t x, int16_t y, const CanvasArea& canvas,
                    bool transparent) {
  const int16_t width = editorState.clipWidth;
  const int16_t height = editorState.clipHeight;
  // The last block's odd point, 2 * (width - 1) further on, must not pass the canvas edge.
  const bool fitsAcross = canvas.x <= x && x <= canvas.x + canvas.span - 2 * (width - 1);
  const bool fitsDown = canvas.y <= y && y <= canvas.y + canvas.limit - 2 * (height - 1);
  if (!fitsAcross || !fitsDown || !ClipboardHolds(width, height)) return;
  graphics::DrawScaled(frame, editorState.clipboard.data(), static_cast<uint16_t>(x - 1),
                       static_cast<uint16_t>(y - 1), static_cast<uint16_t>(2 * width),
                       static_cast<uint16_t>(2 * height - 1), static_cast<uint16_t>(width),
                       static_cast<uint16_t>(height), 0, transparent);
}

}  // namespace editor
