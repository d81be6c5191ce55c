/*
 * Reads the steady clock and blocks the calling thread until a point on it.
 */
#include "platform/core/clock_sleep.h"

#include <thread>

namespace platform::detail {

std::chrono::steady_clock::time_point ClockNow() { return std::chrono::steady_clock::now(); }

void SleepUntil(std::chrono::steady_clock::time_point when) { std::this_thread::sleep_until(when); }

}  // namespace platform::detail
