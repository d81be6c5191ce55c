// The real clock: its wait for the next retrace on a busy host, and what
// the window waits for input with, read while retraces pass.
#include "platform/core/machine_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>

namespace {

using platform::detail::ClockKind;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using TimePoint = std::chrono::steady_clock::time_point;

constexpr int64_t kRetrace = 14285715;  // 1/70 s, rounded up
constexpr int64_t kLimit = platform::detail::kCatchUpLimit.count();

// Retrace n begins at n / 70 s, rounded up to the nanosecond.
constexpr int64_t StartOf(int64_t n) { return (n * 100000000 + 6) / 7; }

// A host whose time moves only when the clock sleeps, and then past the
// time asked for by however late the next wake is to be.
struct FakeHost {
  static inline int64_t now = 0;
  static inline int64_t wakeLate = 0;
  static inline int sleeps = 0;
  static TimePoint Now() { return TimePoint(nanoseconds(now)); }
  static void SleepUntil(TimePoint when) {
    ++sleeps;
    now = std::max(now, when.time_since_epoch().count() + wakeLate);
  }
};

class FakeHostClock : public testing::Test {
 protected:
  void SetUp() override {
    FakeHost::now = 1000000000;
    FakeHost::wakeLate = 0;
    FakeHost::sleeps = 0;
    platform::detail::ResetClock(ClockKind::Real, {FakeHost::Now, FakeHost::SleepUntil});
  }
  void TearDown() override { platform::detail::ResetClock(ClockKind::Virtual); }

  // The host's time since the clock started.
  static int64_t Elapsed() { return FakeHost::now - 1000000000; }
  static uint32_t Retraces() { return platform::detail::ClockRetraces(); }
  static void Wait() { platform::detail::ClockToNextRetrace(); }
};

// However late the wake, or however long the host holds the program up
// after it (short of a stop, and of a second retrace), each wait gives the
// very next retrace, and the waits after it end at once until the clock is
// back with the host: then they sleep again.
TEST_F(FakeHostClock, ALateWakeKeepsItsRetraceAndIsCaughtUp) {
  const struct {
    int64_t wakeLate;
    int64_t heldUp;  // the program's time after that wake, before its next wait
  } cases[] = {
      {0, 0},        {1000000, 0},       {kRetrace - 1, 0},   {kRetrace + 1, 0},
      {50000000, 0}, {kLimit, 0},        {2000000, 13000000}, {0, 14000000},
      {0, kRetrace}, {0, 2 * kRetrace - 1000000}, {3000000, 20000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "wake late " << c.wakeLate << " ns, held up " << c.heldUp);
    SetUp();
    Wait();
    FakeHost::wakeLate = c.wakeLate;
    Wait();
    ASSERT_EQ(Retraces(), 2u);
    FakeHost::wakeLate = 0;
    FakeHost::now += c.heldUp;
    int caughtUpAt = -1;
    for (uint32_t n = 3; n <= 40; ++n) {
      const int sleepsBefore = FakeHost::sleeps;
      Wait();
      ASSERT_EQ(Retraces(), n);
      if (caughtUpAt < 0 && FakeHost::sleeps > sleepsBefore) caughtUpAt = static_cast<int>(n);
    }
    // Caught up: once the clock sleeps again it is the host's time.
    EXPECT_GT(caughtUpAt, 0);
    EXPECT_LE(caughtUpAt, 3 + (c.wakeLate + c.heldUp) / kRetrace + 1);
    EXPECT_LT(Elapsed() - static_cast<int64_t>(Retraces()) * kRetrace, kRetrace);
  }
}

// Held up past a second retrace, the program has lost the one between: the
// wait goes to the retrace after the one that has begun.
TEST_F(FakeHostClock, AProgramHeldUpPastTwoRetracesLosesOne) {
  Wait();
  FakeHost::now += 2 * kRetrace;
  Wait();
  EXPECT_EQ(Retraces(), 4u);
}

// A stop longer than the limit is left out: the program gets the next
// retrace, and the one after it a whole retrace later, not at once.
TEST_F(FakeHostClock, ALongStopIsLeftOut) {
  for (const int64_t stop : {kLimit + 1, int64_t{5000000000}}) {
    SCOPED_TRACE(testing::Message() << "stop " << stop << " ns");
    SetUp();
    Wait();
    FakeHost::wakeLate = stop;
    Wait();
    EXPECT_EQ(Retraces(), 2u);
    FakeHost::wakeLate = 0;
    const int64_t before = Elapsed();
    Wait();
    EXPECT_EQ(Retraces(), 3u);
    EXPECT_GE(Elapsed() - before, kRetrace - 1);
    EXPECT_GE(platform::detail::ClockTimeToNextRetrace().count(), kRetrace - 1);
  }
}

// A program that polls sees the retraces pass at the host's pace between
// its waits, and a wait after polls goes to the retrace after the last one
// the polls saw.
TEST_F(FakeHostClock, PollsBetweenWaitsFollowTheHost) {
  Wait();
  FakeHost::now += 3 * kRetrace;
  EXPECT_EQ(Retraces(), 4u);
  const int64_t left = platform::detail::ClockTimeToNextRetrace().count();
  EXPECT_GT(left, 0);
  EXPECT_LE(left, kRetrace);
  FakeHost::now += left;
  EXPECT_EQ(Retraces(), 5u);
  Wait();
  EXPECT_EQ(Retraces(), 6u);
  // Polls while the clock trails the host (after a late wake).
  FakeHost::wakeLate = 30000000;
  Wait();
  EXPECT_EQ(Retraces(), 7u);
  FakeHost::now += kRetrace;
  EXPECT_EQ(Retraces(), 8u);
  EXPECT_GT(platform::detail::ClockTimeToNextRetrace().count(), 0);
}

// Late wakes, stops, work and polls at random: the retraces and ticks never
// go back, and every wait ends at a later retrace than the wait before.
TEST_F(FakeHostClock, CountsNeverGoBack) {
  std::mt19937 random(7);
  const int64_t lateness[] = {0, 100000, 5000000, 20000000, kLimit, kLimit + 1, 1000000000};
  uint32_t retraces = Retraces();
  uint32_t lastWaitEnded = 0;
  uint16_t ticks = platform::detail::ClockTicks();
  for (int step = 0; step < 20000; ++step) {
    if (random() % 2 == 0) {
      FakeHost::wakeLate = lateness[random() % std::size(lateness)];
      Wait();
      ASSERT_GT(Retraces(), lastWaitEnded) << "step " << step;
      lastWaitEnded = Retraces();
    } else {
      FakeHost::now += static_cast<int64_t>(random() % (2 * kRetrace));
    }
    ASSERT_GE(Retraces(), retraces) << "step " << step;
    ASSERT_GE(platform::detail::ClockTicks(), ticks) << "step " << step;
    retraces = Retraces();
    ticks = platform::detail::ClockTicks();
  }
}

// Over a long run of waits on a host that wakes late by up to 30 ms, never
// a retrace is lost and the clock stays within the limit of the host.
TEST_F(FakeHostClock, KeepsRealTimeOverARun) {
  std::mt19937 random(11);
  for (uint32_t n = 1; n <= 7000; ++n) {
    FakeHost::wakeLate = static_cast<int64_t>(random() % 30000000);
    FakeHost::now += static_cast<int64_t>(random() % 2000000);
    Wait();
    ASSERT_EQ(Retraces(), n);
  }
  const int64_t trailing = Elapsed() - static_cast<int64_t>(Retraces()) * kRetrace;
  EXPECT_GE(trailing, -kRetrace);
  EXPECT_LE(trailing, kLimit);
}

// A poll that found nothing sleeps a millisecond, or less up to the next
// retrace's start when that is nearer, never more.
TEST_F(FakeHostClock, AnIdleSleepLastsAMillisecondOrToTheNextRetrace) {
  const struct {
    int64_t intoRetrace;  // where in retrace 3 the clock stands
    int64_t slept;
  } cases[] = {
      {0, 1000000},
      {5000000, 1000000},
      {kRetrace - 1000000, 1000000},
      {kRetrace - 999999, 999999},
      {kRetrace - 300000, 300000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.intoRetrace << " ns into the retrace");
    SetUp();
    FakeHost::now += StartOf(3) + c.intoRetrace;
    const int64_t before = FakeHost::now;
    platform::detail::ClockIdle();
    EXPECT_EQ(FakeHost::now - before, c.slept);
    EXPECT_EQ(FakeHost::sleeps, 1);
  }
}

// A wait to a later retrace sleeps once, to its start on the host's time; a
// wake after that start keeps the retrace unless it came past the limit.
TEST_F(FakeHostClock, AWaitToALaterRetraceEndsAtItsStart) {
  const struct {
    int64_t wakeLate;
    uint32_t retraceAfter;  // the retrace a wait for the next one then ends at
  } cases[] = {{0, 101}, {20000000, 101}, {kLimit, 101}, {kLimit + 1, 101}, {3000000000, 101}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "wake late " << c.wakeLate << " ns");
    SetUp();
    Wait();
    EXPECT_EQ(platform::detail::ClockHostTimeToRetrace(100).count(), StartOf(100) - StartOf(1));
    FakeHost::wakeLate = c.wakeLate;
    platform::detail::ClockToRetrace(100);
    EXPECT_EQ(FakeHost::sleeps, 2);
    EXPECT_EQ(Retraces(), 100u);
    EXPECT_EQ(platform::detail::ClockHostTimeToRetrace(100).count(), 0);
    FakeHost::wakeLate = 0;
    Wait();
    EXPECT_EQ(Retraces(), c.retraceAfter);
  }
}

// The tick at a retrace's start, and the first retrace whose start reaches
// a tick, agree with each other on both clocks; a tick reached already is
// the next retrace's.
TEST_F(FakeHostClock, TheRetraceReachingATickIsTheFirstWhoseStartReachesIt) {
  for (const ClockKind kind : {ClockKind::Virtual, ClockKind::Real}) {
    SCOPED_TRACE(kind == ClockKind::Virtual ? "virtual" : "real");
    platform::detail::ResetClock(kind, {FakeHost::Now, FakeHost::SleepUntil});
    for (uint32_t step = 0; step < 300; ++step) {
      // Anywhere in a retrace.
      FakeHost::now += static_cast<int64_t>(step * 7919) % kRetrace;
      for (uint32_t poll = 0; poll < step % 16; ++poll) platform::detail::ClockPollPassed();
      const uint32_t now = Retraces();
      const uint16_t ticks = platform::detail::ClockTicks();
      for (const uint16_t ahead : {0, 1, 2, 3, 160, 32767}) {
        const uint16_t tick = static_cast<uint16_t>(ticks + ahead);
        const uint32_t found = platform::detail::ClockRetraceReachingTicks(tick);
        const auto reached = [&](uint32_t retrace) {
          return static_cast<int16_t>(platform::detail::ClockTicksAtRetrace(retrace) - tick) >= 0;
        };
        ASSERT_GT(found, now) << "step " << step << ", " << ahead << " ticks ahead";
        ASSERT_TRUE(reached(found)) << "step " << step << ", " << ahead << " ticks ahead";
        ASSERT_TRUE(found == now + 1 || !reached(found - 1))
            << "step " << step << ", " << ahead << " ticks ahead";
      }
      EXPECT_EQ(platform::detail::ClockRetraceReachingTicks(static_cast<uint16_t>(ticks - 5)),
                now + 1);
      Wait();
    }
  }
}

// A retrace boundary that passes between the clock's reads must give no
// negative wait (a negative timeout is "for ever" to some waits), and no
// wait is longer than a retrace, 1/70 s.
TEST(MachineClock, TimeToTheNextRetraceStaysWithinOneRetrace) {
  platform::detail::ResetClock(ClockKind::Real);
  const auto end = std::chrono::steady_clock::now() + milliseconds(200);
  int64_t least = INT64_MAX;
  int64_t most = INT64_MIN;
  while (std::chrono::steady_clock::now() < end) {
    const int64_t left = platform::detail::ClockTimeToNextRetrace().count();
    least = std::min(least, left);
    most = std::max(most, left);
  }
  platform::detail::ResetClock(ClockKind::Virtual);
  EXPECT_GE(least, 0);
  EXPECT_LE(most, kRetrace);
}

}  // namespace
