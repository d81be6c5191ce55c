// Sizing and drawing controls into the draw target.
#pragma once

#include <cstdint>

#include "toolkit/control.h"

namespace toolkit {

// The control covers (x, y) to (x + w, y + h), both corners included, so its
// face is w + 1 by h + 1 pixels. Text kinds are sized in the current font.
// A null control leaves w and h unchanged.
void ControlSize(const Control* control, uint16_t& w, uint16_t& h);

// Draws one control: bevel, face and content, in the control font. Without double
// buffering the mouse cursor is hidden while it draws.
void DrawControl(Control* control, bool pressed);

// Draws every control from first along `next`, later ones over earlier
// ones, the active control pressed.
void DrawControlList(Control* first);

}  // namespace toolkit
