#include "editor/painting/rectangle_selection.h"

#include "editor/painting/painting_state.h"
#include "editor/painting/xor_outline.h"
#include "graphics/frame.h"
#include "graphics/scaled_transfer.h"

namespace editor {

namespace {

bool HasAnchor(const CanvasArea& canvas) {
  return editorState.anchorX >= canvas.x && editorState.anchorX < canvas.x + canvas.span;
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
void FlashOutline(graphics::FrameSpan frame) {
  const auto x = static_cast<uint16_t>(editorState.anchorX);
  const auto y = static_cast<uint16_t>(editorState.anchorY);
  const auto w = static_cast<uint16_t>(editorState.clipWidth);
  const auto h = static_cast<uint16_t>(editorState.clipHeight);
  XorRectangle(frame, x, y, w, h);
  graphics::WaitRetrace();
  graphics::WaitRetrace();
  XorRectangle(frame, x, y, w, h);
}

}  // namespace

void SelectRectangle(graphics::FrameSpan frame, int16_t x, int16_t y, const CanvasArea& canvas) {
  if (!HasAnchor(canvas)) {
    editorState.anchorX = x;
    editorState.anchorY = y;
    return;
  }
  editorState.clipWidth = MeasureFromAnchor(x, editorState.anchorX);
  editorState.clipHeight = MeasureFromAnchor(y, editorState.anchorY);
  if (editorState.clipWidth == 0 || editorState.clipHeight == 0) return;

  // Both corner blocks belong to the rectangle. One that could not be held
  // leaves the clipboard empty.
  const auto width = static_cast<int16_t>(editorState.clipWidth + 1);
  const auto height = static_cast<int16_t>(editorState.clipHeight + 1);
  if (!ClipboardHolds(width, height)) {
    editorState.clipWidth = 0;
    editorState.clipHeight = 0;
    return;
  }
  FlashOutline(frame);
  editorState.clipWidth = width;
  editorState.clipHeight = height;
  graphics::GrabScaled(frame, editorState.clipboard.data(),
                       static_cast<uint16_t>(editorState.anchorX - 1),
                       static_cast<uint16_t>(editorState.anchorY - 1),
                       static_cast<uint16_t>(2 * editorState.clipWidth),
                       static_cast<uint16_t>(2 * editorState.clipHeight),
                       static_cast<uint16_t>(editorState.clipWidth),
                       static_cast<uint16_t>(editorState.clipHeight));
}

}  // namespace editor
