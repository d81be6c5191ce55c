// In a browser the program runs on the page's only thread: a sleep hands
// the turn back to the page, which draws and takes input meanwhile, and the
// page wakes the program again (-sASYNCIFY unwinds and resumes its stack).
// The clock is the page's: it stands still while the page is hidden.
#include "platform/core/clock_sleep.h"

#include "platform/web/page_bridge.h"

namespace platform::detail {

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

}  // namespace

std::chrono::steady_clock::time_point ClockNow() {
  return std::chrono::steady_clock::time_point(
      std::chrono::round<std::chrono::steady_clock::duration>(Milliseconds(qrb_page_now())));
}

void SleepUntil(std::chrono::steady_clock::time_point when) {
  qrb_page_sleep(Milliseconds(when.time_since_epoch()).count(), 0);
}

void SleepUntilInput(std::chrono::steady_clock::time_point when) {
  qrb_page_sleep(Milliseconds(when.time_since_epoch()).count(), 1);
}

}  // namespace platform::detail
