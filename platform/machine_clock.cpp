/*
 * Measures time from a zero point in one of two ways: a count of polls for the virtual clock, or
 * the distance from realStart for the real one. Retraces and ticks are both worked out from that
 * one value at each call, so they cannot drift apart. Waiting adds to the poll count or sleeps.
 */
#include "platform/machine_clock.h"

#include <algorithm>
#include <chrono>

#include "platform/clock_sleep.h"

namespace platform::detail {

namespace {

using Monotonic = std::chrono::steady_clock;

constexpr uint64_t kTickHzNumerator = 1193182;
constexpr uint64_t kTickHzDenominator = 65536;
constexpr uint64_t kRetracesPerSecond = 70;
constexpr int64_t kIdleNanoseconds = 1000000;

ClockKind kind = ClockKind::Virtual;
uint64_t virtualPolls = 0;  // virtual time in polls, kPollsPerRetrace a retrace
Monotonic::time_point realStart = ClockNow();

int64_t RealNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(ClockNow() - realStart).count();
}

// Retrace n begins at n / 70 s: n * 10^8 / 7 ns, rounded up.
int64_t RetraceStartNanoseconds(uint64_t n) {
  // Rounding up makes ClockRetraces count retrace n at exactly this time: n = 1 gives 14,285,715
  // ns, which times 7 / 10^8 is 1, while 14,285,714 ns would still give 0.
  return static_cast<int64_t>((n * 100000000u + 6) / 7);
}

}  // namespace

void ResetClock(ClockKind newKind) {
  kind = newKind;
  virtualPolls = 0;
  realStart = ClockNow();
}

ClockKind CurrentClockKind() { return kind; }

uint32_t ClockRetraces() {
  if (kind == ClockKind::Virtual) return static_cast<uint32_t>(virtualPolls / kPollsPerRetrace);
  return static_cast<uint32_t>(static_cast<uint64_t>(RealNanoseconds()) * 7 / 100000000);
}

uint16_t ClockTicks() {
  uint64_t ticks;
  if (kind == ClockKind::Virtual) {
    // One division at the end keeps the fraction from adding up as an error: 70 retraces are 1120
    // polls, and 1120 * 1193182 / 73400320 gives 18 ticks.
    ticks = virtualPolls * kTickHzNumerator /
            (kTickHzDenominator * kRetracesPerSecond * kPollsPerRetrace);
  } else {
    // Nanoseconds times the numerator would overflow 64 bits after a little over four hours, hence
    // microseconds.
    const uint64_t microseconds = static_cast<uint64_t>(RealNanoseconds()) / 1000;
    ticks = microseconds * kTickHzNumerator / (kTickHzDenominator * 1000000);
  }
  return static_cast<uint16_t>(ticks);
}

void ClockToNextRetrace() {
  if (kind == ClockKind::Virtual) {
    // From poll 20 this goes to (1 + 1) * 16 = 32, and from 32 on to 48, so each call moves time
    // forward.
    virtualPolls = (virtualPolls / kPollsPerRetrace + 1) * kPollsPerRetrace;
    return;
  }
  const uint64_t next = static_cast<uint64_t>(ClockRetraces()) + 1;
  SleepUntil(realStart + std::chrono::nanoseconds(RetraceStartNanoseconds(next)));
}

void ClockPollPassed() {
  if (kind == ClockKind::Virtual) ++virtualPolls;
}

void ClockIdle() {
  if (kind == ClockKind::Virtual) return;
  const int64_t now = RealNanoseconds();
  const uint64_t next = static_cast<uint64_t>(ClockRetraces()) + 1;
  const int64_t until = std::min(now + kIdleNanoseconds, RetraceStartNanoseconds(next));
  SleepUntil(realStart + std::chrono::nanoseconds(until));
}

void ClockLeaveOut(std::chrono::nanoseconds time) {
  // A later start shortens the elapsed time, for retraces and ticks alike.
  if (kind == ClockKind::Real && time.count() > 0) realStart += time;
}

std::chrono::nanoseconds ClockTimeToNextRetrace() {
  const uint64_t next = static_cast<uint64_t>(ClockRetraces()) + 1;
  const int64_t left = RetraceStartNanoseconds(next) - RealNanoseconds();
  // The clock is read twice, and the retrace may begin between the two reads; the difference is
  // then negative and becomes 0.
  return std::chrono::nanoseconds(std::max<int64_t>(left, 0));
}

}  // namespace platform::detail
