// How the machine's real clock lets the host's time pass. A program on the
// desktop sleeps its thread; in a browser the program gives the page back
// its turn, so the page draws and gathers input meanwhile.
#pragma once

#include <chrono>

namespace platform::detail {

// The host's time as the machine's clock counts it: the monotonic clock; in
// a browser, the time the page has been shown, so that a hidden page holds
// the machine's clock and it goes on from there when shown again.
std::chrono::steady_clock::time_point ClockNow();

// Returns once ClockNow() has reached when.
void SleepUntil(std::chrono::steady_clock::time_point when);

}  // namespace platform::detail
