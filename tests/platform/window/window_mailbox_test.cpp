// What the program's thread and the window's thread hand each other: only
// the newest frame, every piece of input in order, and waits that end as
// soon as there is something to take.
#include "platform/window/window_mailbox.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/stop_signal.h"
#include "platform/pc/display.h"

namespace {

using namespace std::chrono_literals;
using platform::detail::ScreenLoss;
using platform::detail::ScreenWork;
using platform::detail::WindowInput;
using platform::detail::WindowMailbox;

// A zero timeout makes poll look without waiting, and nothing is read, so a pending wake is still
// there until DrainWake takes it.
bool Woken(const WindowMailbox& mailbox) {
  pollfd wake{mailbox.WakeDescriptor(), POLLIN, 0};
  return poll(&wake, 1, 0) == 1;
}

// Every pixel holds the same value, so comparing whole frames tells which post was taken.
std::vector<uint32_t> FrameOf(uint32_t pixel) {
  return std::vector<uint32_t>(platform::kFrameSize, pixel);
}

TEST(WindowMailbox, OnlyTheNewestFrameIsDrawnAndEachPostWakesTheWindow) {
  WindowMailbox mailbox;
  std::vector<uint32_t> drawn;
  EXPECT_FALSE(mailbox.TakeWork(drawn).frame);
  EXPECT_FALSE(Woken(mailbox));

  // Two posts come before the first take: the second frame replaces the first, and a single
  // DrainWake clears the wake of both.
  mailbox.PostFrame(FrameOf(1).data());
  mailbox.PostFrame(FrameOf(2).data());
  EXPECT_TRUE(Woken(mailbox));
  mailbox.DrainWake();
  EXPECT_FALSE(Woken(mailbox));
  const ScreenWork work = mailbox.TakeWork(drawn);
  EXPECT_TRUE(work.frame);
  EXPECT_EQ(drawn, FrameOf(2));
  EXPECT_FALSE(mailbox.TakeWork(drawn).frame) << "taken once";
  // A take without a new frame leaves the caller's vector as it was, here still filled with 2.
  EXPECT_EQ(drawn, FrameOf(2)) << "the window keeps what it drew";

  mailbox.PostTitle("first");
  mailbox.PostTitle("second");
  EXPECT_EQ(mailbox.TakeWork(drawn).title, "second");
  EXPECT_FALSE(mailbox.TakeWork(drawn).title.has_value());
  EXPECT_FALSE(mailbox.TakeWork(drawn).stop);
  mailbox.PostStop();
  EXPECT_TRUE(Woken(mailbox));
  EXPECT_TRUE(mailbox.TakeWork(drawn).stop);
}

TEST(WindowMailbox, AWaitForTheDrawEndsOnceTheLastFramePostedIsDrawn) {
  WindowMailbox mailbox;
  // No other thread runs yet, so this has to return by itself or the test would hang here.
  mailbox.WaitUntilDrawn();  // nothing posted
  mailbox.PostFrame(FrameOf(1).data());
  mailbox.PostFrame(FrameOf(2).data());
  std::vector<uint32_t> drawn;
  const ScreenWork work = mailbox.TakeWork(drawn);
  // The number counts frames posted, not frames taken: this is the first take, yet it carries 2.
  ASSERT_EQ(work.number, 2u);
  bool done = false;
  std::thread window([&] {
    std::this_thread::sleep_for(20ms);
    // Set before Drawn, because the waiting thread may go on as soon as Drawn is called; a wait
    // that ended too early would find it still false.
    done = true;
    mailbox.Drawn(work.number);
  });
  mailbox.WaitUntilDrawn();
  EXPECT_TRUE(done);
  window.join();
  // Frame 3 is neither taken nor reported drawn, so the loss is what ends this wait.
  mailbox.PostFrame(FrameOf(3).data());
  std::thread lost([&] { mailbox.Lose(ScreenLoss::DisplayGone); });
  mailbox.WaitUntilDrawn();  // ends with the screen lost
  lost.join();
}

TEST(WindowMailbox, InputArrivesWholeAndInOrder) {
  WindowMailbox mailbox;
  std::vector<WindowInput> taken;
  EXPECT_FALSE(mailbox.TakeInput(taken));
  // Down, up, down, up on one button: merging the changes into a final state would leave fewer
  // than the four entries expected below.
  for (const bool down : {true, false, true, false}) {
    WindowInput button;
    button.kind = WindowInput::Kind::Button;
    button.button = 1;
    button.down = down;
    mailbox.PushInput(button);
  }
  ASSERT_TRUE(mailbox.TakeInput(taken));
  ASSERT_EQ(taken.size(), 4u);
  EXPECT_TRUE(taken[0].down);
  EXPECT_FALSE(taken[3].down) << "the last release comes last";
  EXPECT_FALSE(mailbox.TakeInput(taken));
}

TEST(WindowMailbox, AWaitForInputEndsWhenInputComesOrTheScreenIsLost) {
  {
    WindowMailbox mailbox;
    const auto start = std::chrono::steady_clock::now();
    std::thread window([&] {
      std::this_thread::sleep_for(20ms);
      mailbox.PushInput(WindowInput{});
    });
    mailbox.WaitForInput(60s);
    window.join();
    // The bound lies far above the 20 ms delay and far below the 60 s timeout, so a slow machine
    // passes while a wait that ran its full time fails.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  }
  {
    WindowMailbox mailbox;
    std::thread window([&] {
      std::this_thread::sleep_for(20ms);
      // One thread reports both losses, which fixes their order.
      mailbox.Lose(ScreenLoss::WindowDestroyed);
      mailbox.Lose(ScreenLoss::DisplayGone);
    });
    mailbox.WaitForInput(60s);
    window.join();
    EXPECT_EQ(mailbox.Loss(), ScreenLoss::WindowDestroyed) << "the first loss counts";
  }
  WindowMailbox quiet;
  const auto start = std::chrono::steady_clock::now();
  quiet.WaitForInput(30ms);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms) << "nothing came: the whole time";
}

// However long the wait, a stop signal ends it, whether it comes before
// the wait began or during it, also when another thread takes the signal
// (here the waiting thread blocks it, so no interrupted call can help).
TEST(WindowMailbox, AWaitForInputEndsOnAStopSignal) {
  // The handlers have to be in place before the kill, since SIGTERM's default action would end the
  // test process.
  platform::detail::InstallStopSignals();
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  // With 0 ms the signal may arrive before the wait begins; with 20 ms it most likely arrives
  // during it.
  for (const auto before : {0ms, 20ms}) {
    WindowMailbox mailbox;
    pthread_sigmask(SIG_BLOCK, &term, nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::thread signaller([before, term] {
      // A new thread inherits its creator's signal mask, so this one starts with SIGTERM blocked
      // and must unblock it to be the thread that takes the signal.
      pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
      std::this_thread::sleep_for(before);
      ::kill(::getpid(), SIGTERM);
    });
    mailbox.WaitForInput(60s);
    signaller.join();
    pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    EXPECT_TRUE(platform::detail::StopRequested());
    // A request left standing would end the next round's wait at once, whatever its own signal
    // did.
    platform::detail::ClearStopRequest();
  }
}

TEST(WindowMailbox, TheOpenIsWaitedForAndALossDuringItIsAFailure) {
  for (const bool opened : {true, false}) {
    WindowMailbox mailbox;
    // The report may come before or after the wait begins; the answer has to be the same.
    std::thread window([&] { mailbox.ReportOpen(opened); });
    EXPECT_EQ(mailbox.WaitForOpen(), opened);
    window.join();
  }
  WindowMailbox mailbox;
  std::thread window([&] { mailbox.Lose(ScreenLoss::DisplayGone); });
  EXPECT_FALSE(mailbox.WaitForOpen());
  window.join();

  WindowMailbox opened;
  std::thread opener([&] { opened.ReportOpen(true); });
  // The callable says whether to give up: false lets the wait go on until ReportOpen, while true
  // ends it with false although nothing was reported.
  EXPECT_TRUE(opened.WaitForOpen([] { return false; }));
  opener.join();
  WindowMailbox stuck;
  EXPECT_FALSE(stuck.WaitForOpen([] { return true; })) << "a window never opened, given up";
}

// A stopped window's thread that meets the display's loss instead of
// closing never ends: the wait for it ends all the same, and says so.
TEST(WindowMailbox, TheWaitForTheCloseSaysWhetherTheWindowClosed) {
  {
    WindowMailbox mailbox;
    std::thread window([&] { mailbox.ReportClosed(); });
    EXPECT_TRUE(mailbox.WaitForClose(60s));
    window.join();
  }
  {
    WindowMailbox mailbox;
    // The loss also ends the wait, but the result stays false because no close was reported.
    std::thread window([&] { mailbox.Lose(ScreenLoss::DisplayGone); });
    EXPECT_FALSE(mailbox.WaitForClose(60s));
    window.join();
  }
  WindowMailbox stuck;
  EXPECT_FALSE(stuck.WaitForClose(0ms)) << "neither closed nor lost in time";
}

}  // namespace
