// The machine's sense of time: retraces 70 a second and the BIOS tick.
// A virtual clock (headless) moves only when the program waits for a
// retrace or polls, so a run never depends on the host's speed; a real
// clock (window) follows the host's monotonic clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform::detail {

enum class ClockKind : uint8_t { Virtual, Real };

// A poll without a retrace wait costs the virtual clock 1/16 of a retrace,
// so a program polling in a loop still sees time pass.
inline constexpr uint32_t kPollsPerRetrace = 16;

// Time back to 0 on a clock of the given kind.
void ResetClock(ClockKind kind);
ClockKind CurrentClockKind();

// Retraces that have begun since the clock started.
uint32_t ClockRetraces();
// The low 16 bits of the tick counter, 1,193,182 / 65,536 ticks a second.
uint16_t ClockTicks();

// To the start of the next retrace: the virtual clock jumps there, the real
// clock sleeps until it.
void ClockToNextRetrace();
// Virtual clock: one poll's share of a retrace passes.
void ClockPollPassed();
// Real clock: sleeps about a millisecond, never past the next retrace.
void ClockIdle();
// Real clock: the time given does not count, as if the clock had stood
// still for it; the retraces already seen stay as they were.
void ClockLeaveOut(std::chrono::nanoseconds time);
// Real clock: the time from now to the start of the next retrace.
std::chrono::nanoseconds ClockTimeToNextRetrace();

}  // namespace platform::detail
