// The toolkit's event loop: gathers one input event at a time, activates the
// control it selects and returns a code to the application.
#pragma once

#include <cstdint>

#include "toolkit/control.h"

namespace toolkit {

// The poll and idle intervals, the ticks from one mouse poll to the next and
// from one idle code to the next, and the tick counts of the last poll and
// of the last idle code, live in toolkit_state.h.

// Runs passes until one yields a code: the hot key of the activated control,
// a key that selected no control, or the idle code. Never returns 0.
uint8_t RunEventLoop(uint8_t idleCode, Control* first);

// The retrace wait after an idle code, for an application that would go on
// giving the loop its turns (each followed by this wait) while nothing
// comes: when the pass found no button held and both intervals are 0 (the
// editor's start), every such turn would give the idle code again and
// change nothing, so the machine sleeps until input or the start of
// lastRetrace (the application's next timed work), and the loop's ticks are
// left as those turns would have left them. Otherwise one WaitRetrace.
void WaitAfterIdleCode(uint32_t lastRetrace);

}  // namespace toolkit
