// What a control does when the event loop activates it.
#pragma once

#include <cstdint>

#include "toolkit/control.h"

namespace toolkit {

// Applies the control's behaviour by kind, with the pointer at (x, y) in
// screen pixels: steps icons, flips toggles, edits text fields, cycles
// captions, moves sliders, calls or reports to Custom controls.
void ActivateControl(Control& control, uint16_t x, uint16_t y);

}  // namespace toolkit
