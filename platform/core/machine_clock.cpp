#include "platform/core/machine_clock.h"

#include <algorithm>
#include <chrono>

namespace platform::detail {

namespace {

using Monotonic = std::chrono::steady_clock;

constexpr uint64_t kTickHzNumerator = 1193182;
constexpr uint64_t kTickHzDenominator = 65536;
constexpr uint64_t kRetracesPerSecond = 70;
constexpr int64_t kIdleNanoseconds = 1000000;

int64_t HostNanoseconds() {
  const Monotonic::duration sinceStart = clockState.host.now() - clockState.realStart;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart).count();
}

int64_t RealNanoseconds() { return HostNanoseconds() - clockState.behind; }

// The host's time at which the real clock reads the time given.
Monotonic::time_point HostTime(int64_t nanoseconds) {
  return clockState.realStart + std::chrono::nanoseconds(nanoseconds + clockState.behind);
}

// Retrace n begins at n / 70 s: n * 10^8 / 7 ns, rounded up.
int64_t RetraceStartNanoseconds(uint64_t n) {
  return static_cast<int64_t>((n * 100000000u + 6) / 7);
}

// The whole tick count at a virtual time, in polls, and at a real one.
uint64_t VirtualTicks(uint64_t polls) {
  return polls * kTickHzNumerator / (kTickHzDenominator * kRetracesPerSecond * kPollsPerRetrace);
}

uint64_t RealTicks(int64_t nanoseconds) {
  const uint64_t microseconds = static_cast<uint64_t>(nanoseconds) / 1000;
  return microseconds * kTickHzNumerator / (kTickHzDenominator * 1000000);
}

uint64_t TicksNow() {
  return clockState.kind == ClockKind::Virtual ? VirtualTicks(clockState.virtualPolls)
                                               : RealTicks(RealNanoseconds());
}

uint64_t TicksAtRetrace(uint64_t retrace) {
  return clockState.kind == ClockKind::Virtual ? VirtualTicks(retrace * kPollsPerRetrace)
                                               : RealTicks(RetraceStartNanoseconds(retrace));
}

}  // namespace

void ResetClock(ClockKind newKind, ClockHost newHost) {
  clockState = {.kind = newKind,
                .host = {newHost.now ? newHost.now : ClockNow,
                         newHost.sleepUntil ? newHost.sleepUntil : SleepUntil}};
}

ClockKind CurrentClockKind() { return clockState.kind; }

uint32_t ClockRetraces() {
  if (clockState.kind == ClockKind::Virtual) {
    return static_cast<uint32_t>(clockState.virtualPolls / kPollsPerRetrace);
  }
  return static_cast<uint32_t>(static_cast<uint64_t>(RealNanoseconds()) * 7 / 100000000);
}

uint16_t ClockTicks() { return static_cast<uint16_t>(TicksNow()); }

uint16_t ClockTicksAtRetrace(uint32_t retrace) {
  return static_cast<uint16_t>(TicksAtRetrace(retrace));
}

// The tick wanted is found among the 32,767 ticks ahead; one up to 32,768
// behind has been reached.
uint32_t ClockRetraceReachingTicks(uint16_t tick) {
  const uint64_t now = TicksNow();
  const uint32_t next = ClockRetraces() + 1;
  const auto ahead = static_cast<int16_t>(static_cast<uint16_t>(tick - static_cast<uint16_t>(now)));
  if (ahead <= 0) return next;
  const uint64_t wanted = now + static_cast<uint64_t>(ahead);
  // Tick t begins at t * 65,536 / 1,193,182 s; retraces are 70 a second.
  uint32_t retrace = std::max<uint32_t>(
      next, static_cast<uint32_t>(wanted * kTickHzDenominator * kRetracesPerSecond / kTickHzNumerator));
  while (TicksAtRetrace(retrace) < wanted) ++retrace;
  while (retrace > next && TicksAtRetrace(retrace - 1) >= wanted) --retrace;
  return retrace;
}

// A program held up by the host after its last wait, so that the retrace
// after that one has begun, gets that retrace at once. Otherwise the wait
// goes to the start of the next retrace.
void ClockToNextRetrace() {
  if (clockState.kind == ClockKind::Virtual) {
    clockState.virtualPolls = (clockState.virtualPolls / kPollsPerRetrace + 1) * kPollsPerRetrace;
    return;
  }
  const uint32_t now = ClockRetraces();
  if (now == clockState.waited + 1) {
    clockState.waited = now;
    return;
  }
  ClockToRetrace(now + 1);
}

// The real clock sleeps to the retrace's start on the host's time, not its
// own, so a clock that trails catches up, and stands at that start when the
// wait ends, trailing the host by as much as the wait ended late.
void ClockToRetrace(uint32_t retrace) {
  if (clockState.kind == ClockKind::Virtual) {
    clockState.virtualPolls =
        std::max<uint64_t>(clockState.virtualPolls, uint64_t{retrace} * kPollsPerRetrace);
    return;
  }
  clockState.waited = retrace;
  const int64_t start = RetraceStartNanoseconds(retrace);
  if (HostNanoseconds() < start) {
    clockState.host.sleepUntil(clockState.realStart + std::chrono::nanoseconds(start));
  }
  const int64_t late = HostNanoseconds() - start;
  if (late <= kCatchUpLimit.count()) {
    clockState.behind = late;
    return;
  }
  clockState.realStart += std::chrono::nanoseconds(late);
  clockState.behind = 0;
}

void ClockPollPassed() {
  if (clockState.kind == ClockKind::Virtual) ++clockState.virtualPolls;
}

void ClockIdle() {
  if (clockState.kind == ClockKind::Virtual) return;
  const int64_t now = RealNanoseconds();
  const uint64_t next = static_cast<uint64_t>(ClockRetraces()) + 1;
  clockState.host.sleepUntil(
      HostTime(std::min(now + kIdleNanoseconds, RetraceStartNanoseconds(next))));
}

Monotonic::time_point ClockHostNow() { return clockState.host.now(); }

void ClockLeaveOut(std::chrono::nanoseconds time) {
  if (clockState.kind == ClockKind::Real && time.count() > 0) clockState.realStart += time;
}

std::chrono::nanoseconds ClockTimeToNextRetrace() {
  const uint64_t next = static_cast<uint64_t>(ClockRetraces()) + 1;
  const int64_t left = RetraceStartNanoseconds(next) - RealNanoseconds();
  return std::chrono::nanoseconds(std::max<int64_t>(left, 0));
}

std::chrono::nanoseconds ClockHostTimeToRetrace(uint32_t retrace) {
  if (clockState.kind == ClockKind::Virtual) return std::chrono::nanoseconds(0);
  const int64_t left = RetraceStartNanoseconds(retrace) - HostNanoseconds();
  return std::chrono::nanoseconds(std::max<int64_t>(left, 0));
}

}  // namespace platform::detail
