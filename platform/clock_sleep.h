// How the machine's real clock lets the host's time pass. A program on the
// desktop sleeps its thread; in a browser the program gives the page back
// its turn, so the page draws and gathers input meanwhile.
#pragma once

#include <chrono>

namespace platform::detail {

void SleepUntil(std::chrono::steady_clock::time_point when);

}  // namespace platform::detail
