// The title's wait and the pauses in a window, where the machine sleeps
// until input instead of waking at every retrace: each ends, and leaves
// the key, exactly as the loop of retrace waits it stands for, wherever in
// it the key comes, and the host sleeps a few times, not once a retrace.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>

#include "graphics/frame.h"
#include "platform/machine/machine.h"
#include "tests/support/sleeping_screen.h"
#include "toolkit/keyboard_input.h"
#include "viewer/picture_show.h"
#include "viewer/title_screen.h"

namespace sleeping_waits_test {
namespace {

using test_support::HostTimeInRetrace;
using test_support::SleepingHost;
using test_support::TimedInput;

enum class Wait { Title, Pause };
enum class Way { Sleeping, RetraceByRetrace };

// What the program sees after the wait.
struct Outcome {
  uint32_t retraces = 0;  // how long the wait lasted
  bool keyLeft = false;   // a key is still waiting
  int sleeps = 0;         // of the host during the wait, which may differ
  bool operator==(const Outcome& other) const {
    return retraces == other.retraces && keyLeft == other.keyLeft;
  }
};

// The waits as the programs wrote them before the machine could sleep.
void TitleByRetraces() {
  for (uint16_t wait = 0; wait < viewer::kCreditsRetraces; ++wait) {
    if (toolkit::KeyPressed()) {
      toolkit::ReadKey();
      return;
    }
    graphics::WaitRetrace();
  }
}

void PauseByRetraces() {
  for (uint16_t i = 0; i < viewer::kPauseRetraces; ++i) graphics::WaitRetrace();
}

// The input, if any, comes 0.4 of a retrace into retrace `at` of the wait.
Outcome RunWait(Wait wait, Way way, std::optional<uint32_t> at, bool key = true) {
  std::deque<TimedInput> input;
  test_support::StartSleepingWindow(input);
  const uint32_t start = graphics::RetraceCount();
  if (at) {
    input.push_back({HostTimeInRetrace(start + *at, 0.4), [key](platform::detail::InputSink& sink) {
                       if (key) {
                         sink.KeyPressed({' ', 0x39});
                       } else {
                         sink.PointerMoved(10, 20);
                       }
                     }});
  }
  const int sleepsBefore = SleepingHost::sleeps;
  if (wait == Wait::Title) {
    way == Way::Sleeping ? viewer::ShowCreditsScreen() : TitleByRetraces();
  } else {
    way == Way::Sleeping ? graphics::WaitRetraces(viewer::kPauseRetraces) : PauseByRetraces();
  }
  Outcome outcome;
  outcome.retraces = graphics::RetraceCount() - start;
  outcome.sleeps = SleepingHost::sleeps - sleepsBefore;
  outcome.keyLeft = toolkit::KeyPressed();
  return outcome;
}

class SleepingWaits : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

TEST_F(SleepingWaits, EndAtTheRetraceTheirLoopWouldHaveAndSleepAFewTimes) {
  const struct {
    Wait wait;
    std::optional<uint32_t> at;
    uint32_t retraces;  // what the loop gives
    bool keyLeft;
  } cases[] = {
      // The title tests for a key at its retraces 0 to 240; a key that comes
      // in retrace n is there at the test of n + 1.
      {Wait::Title, std::nullopt, 241, false},
      {Wait::Title, 0, 1, false},
      {Wait::Title, 120, 121, false},
      {Wait::Title, 239, 240, false},
      {Wait::Title, 240, 241, true},
      // A pause looks at no key: it lasts its 60 retraces and leaves the key.
      {Wait::Pause, std::nullopt, 60, false},
      {Wait::Pause, 0, 60, true},
      {Wait::Pause, 30, 60, true},
      {Wait::Pause, 59, 60, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.wait == Wait::Title ? "title" : "pause") << ", key in retrace "
                                    << (c.at ? std::to_string(*c.at) : "none"));
    const Outcome loop = RunWait(c.wait, Way::RetraceByRetrace, c.at);
    EXPECT_EQ(loop.retraces, c.retraces);
    EXPECT_EQ(loop.keyLeft, c.keyLeft);
    const Outcome sleeping = RunWait(c.wait, Way::Sleeping, c.at);
    EXPECT_EQ(sleeping, loop) << "sleeping: " << sleeping.retraces << " retraces, loop "
                              << loop.retraces;
    EXPECT_LE(sleeping.sleeps, 6) << "the loop slept " << loop.sleeps << " times";
  }
}

// Input that is no key (the pointer moved) wakes the title's wait, which
// goes on to its end.
TEST_F(SleepingWaits, InputThatIsNoKeyLetsTheTitleGoOn) {
  const Outcome loop = RunWait(Wait::Title, Way::RetraceByRetrace, 100, false);
  const Outcome sleeping = RunWait(Wait::Title, Way::Sleeping, 100, false);
  EXPECT_EQ(loop.retraces, 241u);
  EXPECT_EQ(sleeping, loop);
  EXPECT_LE(sleeping.sleeps, 6);
}

}  // namespace
}  // namespace sleeping_waits_test
