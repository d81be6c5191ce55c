// The machine's sense of time: retraces 70 a second and the BIOS tick.
// A virtual clock (headless) moves only when the program waits for a
// retrace or polls, so a run never depends on the host's speed; a real
// clock (window) follows the host's monotonic clock.
//
// The real clock keeps the program's retraces on a busy host: a retrace
// wait that wakes late still ends at the retrace it was for, and a program
// held up after its wait, so that the next retrace has begun when it waits
// again, gets that one at once. The waits after either end at once until
// the clock has caught up with the host, so the run keeps real time. A wait
// that wakes later than kCatchUpLimit met a stop (a stopped process, a
// suspended computer): that time is left out instead of replayed at speed.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/core/clock_sleep.h"

namespace platform::detail {

enum class ClockKind : uint8_t { Virtual, Real };

// A poll without a retrace wait costs the virtual clock 1/16 of a retrace,
// so a program polling in a loop still sees time pass.
inline constexpr uint32_t kPollsPerRetrace = 16;

// The longest the real clock trails the host's time to give the program
// its retraces back. 100 ms is well past what a busy host delays a thread
// (a scheduler's period is some tens of milliseconds, a slow present 15
// ms) and about the shortest pause a person sees as a stop; after a stop,
// going on from where it stood beats racing through what was missed.
inline constexpr std::chrono::nanoseconds kCatchUpLimit = std::chrono::milliseconds(100);

// The host's time and sleep as the real clock uses them: clock_sleep.h's
// ClockNow and SleepUntil, or a test's stand-ins.
struct ClockHost {
  std::chrono::steady_clock::time_point (*now)() = nullptr;
  void (*sleepUntil)(std::chrono::steady_clock::time_point) = nullptr;
};

// At program start: the virtual clock at 0.
struct ClockState {
  ClockKind kind = ClockKind::Virtual;
  uint64_t virtualPolls = 0;  // virtual time in polls, kPollsPerRetrace a retrace
  ClockHost host{ClockNow, SleepUntil};
  std::chrono::steady_clock::time_point realStart = host.now();
  // How far the real clock trails the host's time since the last retrace
  // wait, which ended that late; at most kCatchUpLimit.
  int64_t behind = 0;
  uint32_t waited = 0;  // the retrace the last retrace wait ended at
};

inline ClockState clockState;

// Time back to 0 on a clock of the given kind; a real clock reads the
// host given, by default ClockNow and SleepUntil.
void ResetClock(ClockKind kind, ClockHost host = {});
ClockKind CurrentClockKind();

// Retraces that have begun since the clock started.
uint32_t ClockRetraces();
// The low 16 bits of the tick counter, 1,193,182 / 65,536 ticks a second.
uint16_t ClockTicks();

// The tick count at the start of the retrace given.
uint16_t ClockTicksAtRetrace(uint32_t retrace);
// The first retrace after the current one at whose start the tick count
// has reached the tick given; a tick up to 32,768 behind the count has been
// reached already, so that is the next retrace.
uint32_t ClockRetraceReachingTicks(uint16_t tick);

// To the start of the next retrace: the virtual clock jumps there, the real
// clock sleeps until it, or, when it has begun already, ends at once (see
// above).
void ClockToNextRetrace();
// To the start of the retrace given, a later one than the current: as a
// wait for the next retrace that wakes late, a wake past that start (the
// host's sleep until input ended after it) leaves the clock standing at it,
// or leaves out a stop.
void ClockToRetrace(uint32_t retrace);
// Virtual clock: one poll's share of a retrace passes.
void ClockPollPassed();
// Real clock: sleeps about a millisecond, never past the next retrace.
void ClockIdle();
// The host's time as the clock reads it (ClockNow, or a test's stand-in).
std::chrono::steady_clock::time_point ClockHostNow();
// Real clock: the time given does not count, as if the clock had stood
// still for it; the retraces already seen stay as they were.
void ClockLeaveOut(std::chrono::nanoseconds time);
// Real clock: the time from now to the start of the next retrace.
std::chrono::nanoseconds ClockTimeToNextRetrace();
// Real clock: the host's time from now to the start of the retrace given,
// as a retrace wait sleeps to it (a clock that trails catches up); 0 once
// it has begun.
std::chrono::nanoseconds ClockHostTimeToRetrace(uint32_t retrace);

}  // namespace platform::detail
