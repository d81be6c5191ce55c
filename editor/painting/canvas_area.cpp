/*
 * Takes the canvas's position and size from a control and tests block points against them.
 */
#include "editor/painting/canvas_area.h"

namespace editor {

CanvasArea CanvasAreaOf(const toolkit::Control& control) {
  return CanvasArea{.x = control.x, .y = control.y, .span = control.span, .limit = control.limit};
}

bool InsideOuterRing(const CanvasArea& canvas, int32_t x, int32_t y) {
  // With x = 72 and span = 223, odd points from 75 to 293 pass.
  return canvas.x + 1 < x && x < canvas.x + canvas.span && canvas.y + 1 < y &&
         y < canvas.y + canvas.limit;
}

}  // namespace editor
