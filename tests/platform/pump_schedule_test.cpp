#include "platform/pump_schedule.h"

#include <gtest/gtest.h>

namespace {

using platform::detail::PumpSchedule;

// Polls with nothing queued and nothing from the display until one must
// pump; how many that took.
uint32_t QuietPollsToAPump(PumpSchedule& schedule) {
  for (uint32_t polls = 1; polls <= 100; ++polls) {
    if (schedule.Due(false, false)) return polls;
  }
  return 0;
}

TEST(PumpSchedule, PumpsAtEveryPollUntilQuietThenEveryFewPolls) {
  PumpSchedule schedule;
  for (uint32_t poll = 0; poll < PumpSchedule::kAfterInput; ++poll) {
    EXPECT_TRUE(schedule.Due(false, false)) << "a new screen, poll " << poll;
    schedule.Pumped(false);
  }
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(QuietPollsToAPump(schedule), PumpSchedule::kAtLeastEvery);
    schedule.Pumped(false);
  }
}

TEST(PumpSchedule, PumpsAtOnceForWhatIsQueuedOrComesFromTheDisplay) {
  struct Case {
    const char* what;
    bool queued;
    bool fromDisplay;
  };
  const Case cases[] = {{"queued", true, false}, {"from the display", false, true}};
  for (const Case& c : cases) {
    PumpSchedule schedule;
    for (uint32_t poll = 0; poll < PumpSchedule::kAfterInput; ++poll) schedule.Pumped(false);
    ASSERT_FALSE(schedule.Due(false, false)) << c.what;
    EXPECT_TRUE(schedule.Due(c.queued, c.fromDisplay)) << c.what;
  }
}

// An input method answers after the key that went to it: after input the
// pump runs at every poll for a while.
TEST(PumpSchedule, PumpsAtEveryPollForAWhileAfterInput) {
  PumpSchedule schedule;
  for (uint32_t poll = 0; poll < PumpSchedule::kAfterInput; ++poll) schedule.Pumped(false);
  ASSERT_FALSE(schedule.Due(false, false));
  ASSERT_TRUE(schedule.Due(true, false));
  schedule.Pumped(true);
  for (uint32_t poll = 0; poll < PumpSchedule::kAfterInput; ++poll) {
    EXPECT_TRUE(schedule.Due(false, false)) << "poll " << poll << " after input";
    schedule.Pumped(false);
  }
  EXPECT_FALSE(schedule.Due(false, false));
}

}  // namespace
