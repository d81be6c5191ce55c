/*
 * Centres the clipboard on the pointer and draws it at double size; StampClipboard expects the
 * corner that StampCorner works out.
 */
#include "editor/painting/stamp.h"

#include "editor/painting/painting_state.h"
#include "graphics/scaled_transfer.h"

namespace editor {

int16_t StampCorner(int16_t pointer, int16_t clipSize) {
  // Pointer 101 and size 4 give 101 - 3 = 98, made odd as 99.
  return static_cast<int16_t>((pointer - (clipSize - 1)) | 1);
}

void StampClipboard(int16_t x, int16_t y, const CanvasArea& canvas, bool transparent) {
  // The last block's odd point, x + 2 * (ClipWidth - 1), may reach canvas.x + span but not pass
  // it.
  const bool fitsAcross = canvas.x <= x && x <= canvas.x + canvas.span - 2 * (ClipWidth - 1);
  const bool fitsDown = canvas.y <= y && y <= canvas.y + canvas.limit - 2 * (ClipHeight - 1);
  if (!fitsAcross || !fitsDown || !ClipboardHolds(ClipWidth, ClipHeight)) return;
  graphics::DrawScaled(Clipboard.data(), static_cast<uint16_t>(x - 1), static_cast<uint16_t>(y - 1),
                       static_cast<uint16_t>(2 * ClipWidth), static_cast<uint16_t>(2 * ClipHeight - 1),
                       static_cast<uint16_t>(ClipWidth), static_cast<uint16_t>(ClipHeight), 0,
                       transparent);
}

}  // namespace editor
