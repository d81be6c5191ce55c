// The real clock's wait for the next retrace: what the window waits for
// input with, read while retraces pass.
#include "platform/machine_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

using platform::detail::ClockKind;

// A retrace boundary that passes between the clock's reads must give no
// negative wait (a negative timeout is "for ever" to some waits), and no
// wait is longer than a retrace, 1/70 s.
TEST(MachineClock, TimeToTheNextRetraceStaysWithinOneRetrace) {
  platform::detail::ResetClock(ClockKind::Real);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  int64_t least = INT64_MAX;
  int64_t most = INT64_MIN;
  while (std::chrono::steady_clock::now() < end) {
    const int64_t left = platform::detail::ClockTimeToNextRetrace().count();
    least = std::min(least, left);
    most = std::max(most, left);
  }
  platform::detail::ResetClock(ClockKind::Virtual);
  EXPECT_GE(least, 0);
  EXPECT_LE(most, 14285715);
}

}  // namespace
