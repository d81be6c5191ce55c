#include "editor/painting/rectangle_selection.h"

#include "editor/painting/painting_state.h"
#include "editor/painting/xor_outline.h"
#include "graphics/frame.h"
#include "graphics/scaled_transfer.h"

namespace editor {

namespace {

bool HasAnchor(const CanvasArea& canvas) {
  return AnchorX >= canvas.x && AnchorX < canvas.x + canvas.span;
}

// Half the signed distance from the anchor to the point, truncated toward
// zero. A point before the anchor moves the anchor to the point's block and
// the size becomes positive.
int16_t MeasureFromAnchor(int16_t point, int16_t& anchor) {
  auto size = static_cast<int16_t>(static_cast<int16_t>(point - anchor) / 2);
  if (size < 0) {
    anchor = static_cast<int16_t>(anchor + 2 * size);
    size = static_cast<int16_t>(-size);
  }
  return size;
}

// The outline stays up for two retraces; inverting it again restores the
// screen, so nothing under it needs saving.
void FlashOutline() {
  const auto x = static_cast<uint16_t>(AnchorX);
  const auto y = static_cast<uint16_t>(AnchorY);
  const auto w = static_cast<uint16_t>(ClipWidth);
  const auto h = static_cast<uint16_t>(ClipHeight);
  XorRectangle(x, y, w, h);
  graphics::WaitRetrace();
  graphics::WaitRetrace();
  XorRectangle(x, y, w, h);
}

}  // namespace

void SelectRectangle(int16_t x, int16_t y, const CanvasArea& canvas) {
  if (!HasAnchor(canvas)) {
    AnchorX = x;
    AnchorY = y;
    return;
  }
  ClipWidth = MeasureFromAnchor(x, AnchorX);
  ClipHeight = MeasureFromAnchor(y, AnchorY);
  if (ClipWidth == 0 || ClipHeight == 0) return;

  // Both corner blocks belong to the rectangle. One that could not be held
  // leaves the clipboard empty.
  const auto width = static_cast<int16_t>(ClipWidth + 1);
  const auto height = static_cast<int16_t>(ClipHeight + 1);
  if (!ClipboardHolds(width, height)) {
    ClipWidth = 0;
    ClipHeight = 0;
    return;
  }
  FlashOutline();
  ClipWidth = width;
  ClipHeight = height;
  graphics::GrabScaled(Clipboard.data(), static_cast<uint16_t>(AnchorX - 1),
                       static_cast<uint16_t>(AnchorY - 1), static_cast<uint16_t>(2 * ClipWidth),
                       static_cast<uint16_t>(2 * ClipHeight), static_cast<uint16_t>(ClipWidth),
                       static_cast<uint16_t>(ClipHeight));
}

}  // namespace editor
