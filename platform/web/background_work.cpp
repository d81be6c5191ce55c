// The page has one thread: the work beside the program runs at once, in the
// call, and none is ever under way.
#include "platform/core/background_work.h"

namespace platform {

void StartBackgroundWork(std::function<void()> work) { work(); }

bool BackgroundWorkRunning() { return false; }

void FinishBackgroundWork() {}

}  // namespace platform
