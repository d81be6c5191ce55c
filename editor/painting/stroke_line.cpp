#include "editor/painting/stroke_line.h"

#include "editor/painting/canvas_area.h"
#include "editor/painting/paint_block.h"

namespace editor {

namespace {

// Step i of the way from `from` to `to`, in signed 32-bit arithmetic with
// the quotient truncated toward zero, as a 16-bit coordinate made odd.
uint16_t StepPoint(int16_t from, int16_t to, int32_t i) {
  const int32_t along = from + (int32_t{to} - from) * i / kStrokeSteps;
  return OddCoordinate(static_cast<uint16_t>(along));
}

}  // namespace

void StrokeLine(graphics::FrameSpan frame, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                uint8_t colour) {
  for (int32_t i = 0; i <= kStrokeSteps; ++i) {
    PaintBlock(frame, StepPoint(x0, x1, i), StepPoint(y0, y1, i), colour);
  }
}

}  // namespace editor
