/*
 * Turns pointer calls on the canvas into painting, picking or selecting, according to
 * editorState.currentTool. PaintAt moves the pointer to its block's odd point, runs the tool on
 * the screen's frame and leaves the point in editorState, where the next call finds the start of
 * its line. PickOrSelect sets the colour that PaintAt later paints with, or selects the rectangle
 * that the stamping tools copy. RefreshStrip then redraws the colour strip for the picking tools.
 */
#include "editor/painting/canvas_handlers.h"

#include "editor/colour_strip.h"
#include "editor/editor_state.h"
#include "editor/painting/brush.h"
#include "editor/painting/canvas_area.h"
#include "editor/painting/colour_pick.h"
#include "editor/painting/flood_fill.h"
#include "editor/painting/jitter.h"
#include "editor/painting/paint_block.h"
#include "editor/painting/painting_state.h"
#include "editor/painting/rectangle_selection.h"
#include "editor/painting/stamp.h"
#include "editor/painting/stroke_line.h"
#include "editor/painting/tools.h"
#include "graphics/frame.h"
#include "toolkit/mouse.h"

namespace editor {

namespace {

// The jitter swaps blocks among the 3 x 3 around the pointer's block.
constexpr uint16_t kJitterRange = 3;
constexpr uint16_t kJitterSwaps = 9;

// Picture colour k paints as screen colour 16 + k, and colour 0 as 0, also
// when a pick of colour 0 has left -16.
uint8_t PaintColour() {
  return editorState.selectedColour == 0
             ? 0
             : static_cast<uint8_t>(editorState.selectedColour + kPictureBase);
}

// The fills paint 16 + the selected colour, so picture colour 0 fills as 16.
uint8_t FillColour() { return static_cast<uint8_t>(editorState.selectedColour + kPictureBase); }

// Signed, because the stamp corners, the ring test and the stroke work with signed points; 100 and
// 101 both give 101.
int16_t OddPoint(uint16_t value) { return static_cast<int16_t>(OddCoordinate(value)); }

}  // namespace

void PaintAt(uint16_t pointerX, uint16_t pointerY, uint16_t, uint16_t, toolkit::Control* control) {
  const graphics::FrameSpan screen = graphics::ScreenSegment();
  const CanvasArea canvas = CanvasAreaOf(*control);
  const uint8_t colour = PaintColour();
  int16_t x = OddPoint(pointerX);
  int16_t y = OddPoint(pointerY);
  const auto screenX = static_cast<uint16_t>(x);
  const auto screenY = static_cast<uint16_t>(y);

  switch (editorState.currentTool) {
    case Dot:
      PaintBlock(screen, screenX, screenY, colour);
      break;
    case SmallBrush:
    case LargeBrush:
      // A brush reaches one block to each side, so on the outermost ring nothing is painted at all
      // rather than a clipped brush.
      if (InsideOuterRing(canvas, x, y)) {
        PaintBrush(screen, screenX, screenY,
                   editorState.currentTool == SmallBrush ? kSmallBrushBlocks : kLargeBrushBlocks,
                   colour);
      }
      break;
    case Stroke:
      // The first call of a stroke paints nothing and only records its point below; later calls
      // draw from the last point to this one. ActOnCode clears strokeActive on the idle code, so
      // separate strokes are not joined.
      if (editorState.strokeActive) {
        StrokeLine(screen, editorState.lastX, editorState.lastY, x, y, colour);
      }
      break;
    case Fill:
    case FillEightWay:
      toolkit::MouseHide();
      FloodFillBlocks(screen, screenX, screenY, FillColour(),
                      editorState.currentTool == FillEightWay);
      toolkit::MouseShow();
      break;
    case Jitter:
      if (InsideOuterRing(canvas, x, y)) {
        // With colour 0 the tool only shuffles what is there; any other colour is first added at
        // the pointer.
        if (colour != 0) PaintBlock(screen, screenX, screenY, colour);
        // JitterBlocks wants the block's top-left pixel, hence the minus 1. A range of 3 gives
        // offsets of -1 to 1 block, which the ring test above keeps on the canvas.
        JitterBlocks(screen, static_cast<uint16_t>(screenX - 1), static_cast<uint16_t>(screenY - 1),
                     kJitterRange, kJitterRange, kJitterSwaps);
      }
      break;
    case Stamp:
    case StampTransparent:
      if (editorState.anchorY != kAnchorDropped && ClipboardFilled()) {
        x = StampCorner(x, editorState.clipWidth);
        y = StampCorner(y, editorState.clipHeight);
        StampClipboard(screen, x, y, canvas, editorState.currentTool == StampTransparent);
      }
      break;
    default:
      break;
  }

  // Reached for every tool, also when nothing was painted. After a stamp, x and y are the stamp's
  // corner and no longer the pointer's point.
  editorState.lastX = x;
  editorState.lastY = y;
  editorState.strokeActive = true;
}

void PickOrSelect(uint16_t pointerX, uint16_t pointerY, uint16_t, uint16_t, toolkit::Control* control) {
  const ToolInfo* const tool = ToolOf(editorState.currentTool);
  if (tool == nullptr) return;
  const uint16_t x = OddCoordinate(pointerX);
  const uint16_t y = OddCoordinate(pointerY);
  switch (tool->rightButton) {
    case RightButton::PickColour:
      PickColour(graphics::ScreenSegment(), x, y);
      // The flag stays on the control between calls, so each branch has to set its own state after
      // a change of tool.
      control->flags = static_cast<uint16_t>(control->flags | toolkit::ClickOnly);
      break;
    case RightButton::SelectRectangle:
      control->flags = static_cast<uint16_t>(control->flags & ~toolkit::ClickOnly);
      SelectRectangle(graphics::ScreenSegment(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                      CanvasAreaOf(*control));
      break;
  }
}

void RefreshStrip(toolkit::Control* control, bool) {
  const ToolInfo* const tool = ToolOf(editorState.currentTool);
  if (tool == nullptr || tool->rightButton != RightButton::PickColour) return;
  // The target may hold another alternative, giving a null strip, or a null control pointer; both
  // leave the strip undrawn.
  toolkit::Control* const* strip = std::get_if<toolkit::Control*>(&control->target);
  if (strip != nullptr && *strip != nullptr) DrawColourStrip(*strip, false);
}

}  // namespace editor
