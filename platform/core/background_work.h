// Work a program wants done soon but not in its own time: file writes that
// must not hold up the next retrace. With a window on the desktop it runs
// on a thread of its own, one piece at a time and with every signal left to
// the program's thread. On the virtual clock (headless, where no retrace
// can be late and a run must give the same output every time) and in a
// browser (one thread only) it runs at once, in the call.
#pragma once

#include <functional>

namespace platform {

// Starts the work, once the work started before it has ended.
void StartBackgroundWork(std::function<void()> work);
// True while work started has not ended.
bool BackgroundWorkRunning();
// Returns once the work started has ended.
void FinishBackgroundWork();

}  // namespace platform
