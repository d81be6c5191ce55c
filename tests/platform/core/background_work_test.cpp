// Work in the background: on a thread of its own with the real clock, at
// once on the virtual clock, one piece at a time, and never the thread a
// stop signal goes to.
#include "platform/core/background_work.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/machine_clock.h"
#include "platform/machine/machine.h"

namespace {

class BackgroundWorkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::FinishBackgroundWork();
    platform::ResetMachine();
  }
};

TEST_F(BackgroundWorkTest, RunsInTheCallOnTheVirtualClock) {
  platform::detail::ResetClock(platform::detail::ClockKind::Virtual);
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  platform::StartBackgroundWork([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, caller);
  EXPECT_FALSE(platform::BackgroundWorkRunning());
}

// The work waits for a go that only comes after the start returned; it
// finds the stop signals blocked, and the next piece waits for it.
TEST_F(BackgroundWorkTest, RunsOnItsOwnThreadWithTheRealClock) {
  platform::detail::ResetClock(platform::detail::ClockKind::Real);
  std::atomic<bool> go{false};
  std::atomic<bool> termBlocked{false};
  std::atomic<int> order{0};
  int firstEnded = -1;
  int secondRan = -1;
  platform::StartBackgroundWork([&] {
    while (!go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    termBlocked = sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGINT) == 1;
    firstEnded = order++;
  });
  EXPECT_TRUE(platform::BackgroundWorkRunning());
  go = true;
  platform::StartBackgroundWork([&] { secondRan = order++; });
  platform::FinishBackgroundWork();
  EXPECT_FALSE(platform::BackgroundWorkRunning());
  EXPECT_TRUE(termBlocked.load());
  EXPECT_EQ(firstEnded, 0);
  EXPECT_EQ(secondRan, 1);
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_EQ(sigismember(&mine, SIGTERM), 0) << "the caller's mask came back";
}

}  // namespace
