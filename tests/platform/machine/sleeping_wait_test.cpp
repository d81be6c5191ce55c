// WaitForRetraceOrInput on the machine: with a window the host sleeps until
// input or the retrace waited for, a few times however long the wait, and
// the wait ends at the start of a retrace; headless it is one retrace wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

#include "platform/core/machine_clock.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/sleeping_screen.h"

namespace sleeping_wait_test {
namespace {

using namespace platform;
using platform_test::MachineTest;
using test_support::HostTimeInRetrace;
using test_support::SleepingHost;
using test_support::TimedInput;

constexpr uint32_t kLast = 1000;

// Waits as a program waiting for a key or for kLast does.
void WaitForKeyOrTheLast() {
  while (RetraceCount() < kLast && !BiosKeyWaiting()) WaitForRetraceOrInput(kLast);
}

TimedInput KeyIn(uint32_t retrace) {
  return {HostTimeInRetrace(retrace, 0.5),
          [](detail::InputSink& sink) { sink.KeyPressed({'k', 0x25}); }};
}

using SleepingWait = MachineTest;

TEST_F(SleepingWait, NothingComingTheHostSleepsTwiceAndTheWaitEndsAtItsRetracesStart) {
  std::deque<TimedInput> input;
  test_support::StartSleepingWindow(input);
  WaitForRetraceOrInput(kLast);
  EXPECT_EQ(RetraceCount(), kLast);
  EXPECT_EQ(SleepingHost::now, HostTimeInRetrace(kLast) ) << "at the retrace's start";
  EXPECT_EQ(SleepingHost::sleeps, 2) << "the first retrace, then until the last";
}

TEST_F(SleepingWait, InputEndsItAtTheNextRetracesStartWithTheInputThere) {
  for (const uint32_t at : {0u, 1u, 2u, 500u, kLast - 2}) {
    SCOPED_TRACE(testing::Message() << "a key in retrace " << at);
    std::deque<TimedInput> input = {KeyIn(at)};
    test_support::StartSleepingWindow(input);
    WaitForKeyOrTheLast();
    EXPECT_EQ(RetraceCount(), at + 1);
    EXPECT_EQ(SleepingHost::now, HostTimeInRetrace(at + 1));
    EXPECT_LE(SleepingHost::sleeps, 4);
  }
}

// A script's command is due at a retrace, which it wakes the machine for.
TEST_F(SleepingWait, AScriptsCommandEndsItAtItsRetrace) {
  std::deque<TimedInput> input;
  MachineSettings settings;
  settings.inputScriptText = "wait 300\nmove 10 10\nwait 200\nkey a\n";
  test_support::StartSleepingWindow(input, settings);
  WaitForRetraceOrInput(kLast);
  EXPECT_EQ(RetraceCount(), 300u) << "the move";
  WaitForKeyOrTheLast();
  EXPECT_EQ(RetraceCount(), 500u) << "the key";
  EXPECT_LE(SleepingHost::sleeps, 6);
}

// Input the program's own polls took after its last wait may not have
// been looked at: the wait then ends after one retrace.
TEST_F(SleepingWait, InputTakenSinceTheLastWaitEndsItAfterOneRetrace) {
  std::deque<TimedInput> input;
  test_support::StartSleepingWindow(input);
  WaitForRetrace();
  input.push_back({SleepingHost::now, [](detail::InputSink& sink) { sink.PointerMoved(5, 5); }});
  // Polls that find nothing in a retrace wait for input, and the poll after
  // such a wait takes it.
  for (uint32_t poll = 0; poll <= detail::kPollsPerRetrace; ++poll) BiosKeyWaiting();
  ASSERT_TRUE(input.empty());
  const uint32_t before = RetraceCount();
  WaitForRetraceOrInput(kLast);
  EXPECT_EQ(RetraceCount(), before + 1);
}

TEST_F(SleepingWait, HeadlessItIsOneRetraceWait) {
  platform_test::StartHeadless();
  SetVideoMode(VideoMode::Graphics);
  const uint32_t before = RetraceCount();
  WaitForRetraceOrInput(kLast);
  EXPECT_EQ(RetraceCount(), before + 1);
}

}  // namespace
}  // namespace sleeping_wait_test
