// The toolkit's event loop: gathers one input event at a time, activates the
// control it selects and returns a code to the application.
#pragma once

#include <cstdint>

#include "toolkit/control.h"

namespace toolkit {

// PollInterval and IdleInterval, the ticks from one mouse poll to the next
// and from one idle code to the next, and LastPollTick and LastIdleTick, the
// tick counts of the last poll and of the last idle code, live in
// toolkit_state.h.

// Runs passes until one yields a code: the hot key of the activated control,
// a key that selected no control, or the idle code. Never returns 0.
uint8_t RunEventLoop(uint8_t idleCode, Control* first);

}  // namespace toolkit
