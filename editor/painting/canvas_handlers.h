// The handlers of the two controls that lie over the canvas. The left button
// paints with the current tool; the right button picks a colour or, for the
// stamping tools, selects a rectangle into the clipboard. The handlers are
// where painting meets the screen: each hands the ScreenFrame's segment to
// the tools, which paint whatever frame they are handed.
#pragma once

#include <cstdint>

#include "toolkit/control.h"

namespace editor {

// onPointer of the painter: applies the current tool at the pointer, with
// the canvas taken from the control's x, y, span and limit.
void PaintAt(uint16_t x, uint16_t y, uint16_t relX, uint16_t relY, toolkit::Control* control);

// onPointer of the picker: what the current tool's right button does
// (tools.h), a colour pick or the rectangle from the anchor to the pointer.
void PickOrSelect(uint16_t x, uint16_t y, uint16_t relX, uint16_t relY, toolkit::Control* control);

// onDraw of the picker: after a pick, redraws the colour strip the control's
// target names.
void RefreshStrip(toolkit::Control* control, bool pressed);

}  // namespace editor
