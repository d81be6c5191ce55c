// An application's loop over RunEventLoop in a window, waiting after each
// idle code with WaitAfterIdleCode: while nothing comes the machine sleeps
// (to the application's timed work, or to input), and the application sees
// every code at the retrace, and with the ticks, of the loop that waits one
// retrace after each code, wherever the input comes.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "graphics/frame.h"
#include "platform/machine/machine.h"
#include "platform/pc/mouse_driver.h"
#include "tests/support/sleeping_screen.h"
#include "toolkit/event_loop.h"
#include "toolkit/toolkit_state.h"

namespace idle_wait_test {
namespace {

using test_support::HostTimeInRetrace;
using test_support::SleepingHost;
using test_support::TimedInput;

constexpr uint8_t kIdle = 1;
constexpr uint32_t kTimedWork = 200;  // the application's timed work is due here
constexpr uint32_t kEnd = 1000;       // and the test ends here

struct Code {
  uint32_t retrace;
  uint8_t code;
  uint16_t lastPollTick;
  uint16_t lastIdleTick;
  bool operator==(const Code&) const = default;
};

struct ApplicationRun {
  std::vector<Code> codes;  // every code but the run of idle codes while nothing is held
  uint32_t timedWorkAt = 0;
  uint32_t endedAt = 0;
  uint16_t lastPollTick = 0;
  uint16_t lastIdleTick = 0;
  int sleeps = 0;
};

// The application: after a second idle code in a row it may wait with
// WaitAfterIdleCode up to its next timed work; the loop it stands for
// waits one retrace after every code.
ApplicationRun RunApplication(bool sleeping, const std::deque<TimedInput>& given) {
  std::deque<TimedInput> input = given;
  test_support::StartSleepingWindow(input);
  toolkit::toolkitState = {};
  toolkit::toolkitState.pollInterval = 0;
  toolkit::toolkitState.idleInterval = 0;
  ApplicationRun run;
  uint8_t code = 0;
  bool quietBefore = false;
  bool timedWorkDone = false;
  while (graphics::RetraceCount() < kEnd) {
    const uint8_t before = code;
    code = toolkit::RunEventLoop(kIdle, nullptr);
    if (!toolkit::toolkitState.quietIdle || !quietBefore) {
      run.codes.push_back({graphics::RetraceCount(), code, toolkit::toolkitState.lastPollTick,
                           toolkit::toolkitState.lastIdleTick});
    }
    quietBefore = toolkit::toolkitState.quietIdle;
    if (sleeping && code == kIdle && before == kIdle) {
      toolkit::WaitAfterIdleCode(timedWorkDone ? kEnd : kTimedWork);
    } else {
      graphics::WaitRetrace();
    }
    if (!timedWorkDone && graphics::RetraceCount() >= kTimedWork) {
      timedWorkDone = true;
      run.timedWorkAt = graphics::RetraceCount();
    }
  }
  run.endedAt = graphics::RetraceCount();
  run.lastPollTick = toolkit::toolkitState.lastPollTick;
  run.lastIdleTick = toolkit::toolkitState.lastIdleTick;
  run.sleeps = SleepingHost::sleeps;
  return run;
}

TimedInput KeyIn(uint32_t retrace) {
  return {HostTimeInRetrace(retrace, 0.4),
          [](platform::detail::InputSink& sink) { sink.KeyPressed({'x', 0x2D}); }};
}

TimedInput ButtonIn(uint32_t retrace, bool down) {
  return {HostTimeInRetrace(retrace, 0.6), [down](platform::detail::InputSink& sink) {
            sink.ButtonChanged(platform::kLeftButton, down);
          }};
}

class IdleWait : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

TEST_F(IdleWait, EveryCodeComesAtTheRetraceAndWithTheTicksOfTheLoop) {
  const struct {
    const char* what;
    std::deque<TimedInput> input;
  } cases[] = {
      {"nothing", {}},
      {"a key in the first retrace", {KeyIn(0)}},
      {"a key in the second", {KeyIn(1)}},
      {"a key while asleep", {KeyIn(77)}},
      {"a key in the retrace before the timed work", {KeyIn(kTimedWork - 1)}},
      {"a key in the timed work's retrace", {KeyIn(kTimedWork)}},
      {"a key in the last retrace", {KeyIn(kEnd - 1)}},
      {"two keys far apart", {KeyIn(40), KeyIn(613)}},
      // Held, the button brings idle codes about once a tick, by the ticks
      // the idle passes before it left.
      {"a button held", {ButtonIn(90, true), ButtonIn(160, false)}},
      {"a button held over the timed work", {ButtonIn(150, true), ButtonIn(260, false)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ApplicationRun loop = RunApplication(false, c.input);
    const ApplicationRun sleeping = RunApplication(true, c.input);
    EXPECT_EQ(sleeping.codes, loop.codes);
    EXPECT_EQ(sleeping.timedWorkAt, loop.timedWorkAt);
    EXPECT_EQ(sleeping.endedAt, loop.endedAt);
    EXPECT_EQ(sleeping.lastPollTick, loop.lastPollTick);
    EXPECT_EQ(sleeping.lastIdleTick, loop.lastIdleTick);
    EXPECT_GT(loop.sleeps, 900);
    EXPECT_LT(sleeping.sleeps, 200) << "asleep while nothing comes";
  }
}

TEST_F(IdleWait, WithNothingComingTheMachineSleepsAFewTimes) {
  const ApplicationRun sleeping = RunApplication(true, {});
  EXPECT_LE(sleeping.sleeps, 8);
  EXPECT_EQ(sleeping.endedAt, kEnd);
}

}  // namespace
}  // namespace idle_wait_test
