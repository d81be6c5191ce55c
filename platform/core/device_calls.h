// What the PC's devices call the machine for: every poll (keys, mouse
// state, tick count), every retrace wait and the mode switches pass here.
// The machine's loop (machine_loop.cpp) answers: input that is due is
// delivered, the mouse handler gets its calls, and time passes.
#pragma once

#include <cstdint>

namespace platform::detail {

// Delivers what is due now: the window's real input (taken at the first
// poll of a retrace and after a wait for input), the script's commands, the
// mouse handler's calls. True when any new input arrived.
bool BeginPoll();
// The poll's share of time passes. Headless: the virtual clock moves a
// poll on. Window: a poll that found nothing presents the frame if a
// retrace has begun since the last present; once kPollsPerRetrace polls in
// one retrace have found nothing, the next retrace or real input is waited
// for.
void EndPoll(bool found);

// Ends at the start of the next retrace, delivers what is due and, with a
// window, presents the frame.
void RetraceWait();
// Stands for RetraceWait called again and again until the start of retrace
// `last` or of the first retrace whose first poll brought input (a script's
// command counts): ends at the start of one of them, after at least one
// retrace. On the real clock with a screen the host sleeps between them
// until input comes or a command is due; elsewhere, and after input the
// program's own polls took since its last wait, it waits one retrace.
void RetraceOrInputWait(uint32_t last);

// The display switched into the graphics mode (opens the screen the first
// time) or out of it (writes the dump, closes the screen).
void GraphicsModeEntered();
void GraphicsModeLeft();

}  // namespace platform::detail
