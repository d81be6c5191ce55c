// In a browser the program runs on the page's only thread: a sleep hands
// the turn back to the page (emscripten_sleep unwinds the program's stack
// and resumes it from a timer), so the page draws and takes input.
#include "platform/clock_sleep.h"

#include <emscripten.h>

namespace platform::detail {

void SleepUntil(std::chrono::steady_clock::time_point when) {
  const auto left = when - std::chrono::steady_clock::now();
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  emscripten_sleep(milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0u);
}

}  // namespace platform::detail
