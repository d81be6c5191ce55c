// Finding the control that an input event selects.
#pragma once

#include <cstdint>

#include "toolkit/control.h"

namespace toolkit {

// The bits of an event's flags besides the mouse buttons (bits 0 to 2).
inline constexpr uint16_t EventButtons = 0x0007;
inline constexpr uint16_t EventQueued = 0x0008;  // buttons and position from a queued press
inline constexpr uint16_t EventKey = 0x0010;     // a key byte is present

// True when left <= px <= right and top <= py <= bottom.
bool PointInRect(int16_t px, int16_t py, int16_t left, int16_t right, int16_t top, int16_t bottom);

// The first control of the list, in list order, that the event selects by
// hot key (upper-case letters also answer lower case) or by mouse. Returns
// its hotKey and sets `found`; returns 0 and leaves `found` alone when no
// control matches. Disabled and Hidden controls never match.
uint16_t HitTest(Control* first, uint16_t eventFlags, uint8_t key, uint16_t x, uint16_t y,
                 Control*& found);

}  // namespace toolkit
