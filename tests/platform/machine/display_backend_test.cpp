// The machine with a screen: what it hands a backend and what it takes from
// one, on the real clock. A recording backend stands in for the window.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <thread>

#include "platform/core/machine_clock.h"
#include "platform/core/program_end.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine_state.h"
#include "platform/machine/window_title.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using platform_test::MachineTest;

struct Recording {
  int opens = 0;
  int closes = 0;
  int presents = 0;
  std::string title;
  int titleChanges = 0;
  std::vector<uint32_t> lastFrame;
  bool refuseToOpen = false;
  // How long opening the screen takes.
  std::chrono::milliseconds openTime{0};
  bool needsRepaint = false;
  int polls = 0;  // calls of PollInput
  // The times asked for by WaitForInput, and what happens in each wait:
  // by default the time passes.
  std::vector<std::chrono::nanoseconds> waits;
  std::function<void(std::chrono::nanoseconds)> wait = [](std::chrono::nanoseconds time) {
    std::this_thread::sleep_for(time);
  };
  // Input the backend hands over at its next poll.
  std::deque<std::function<void(detail::InputSink&)>> input;
};

class RecordingBackend final : public detail::DisplayBackend {
 public:
  explicit RecordingBackend(Recording& recording) : recording_(recording) {}
  bool OpenScreen(std::string_view title) override {
    std::this_thread::sleep_for(recording_.openTime);
    if (recording_.refuseToOpen) return false;
    ++recording_.opens;
    recording_.title = std::string(title);
    open_ = true;
    return true;
  }
  void CloseScreen() override {
    ++recording_.closes;
    open_ = false;
  }
  bool ScreenOpen() const override { return open_; }
  void Present(const uint32_t* pixels) override {
    ++recording_.presents;
    recording_.lastFrame.assign(pixels, pixels + kFrameSize);
  }
  void SetTitle(std::string_view title) override {
    ++recording_.titleChanges;
    recording_.title = std::string(title);
  }
  bool NeedsRepaint() const override { return recording_.needsRepaint; }
  void WaitForInput(std::chrono::nanoseconds time) override {
    recording_.waits.push_back(time);
    recording_.wait(time);
  }
  bool PollInput(detail::InputSink& sink) override {
    ++recording_.polls;
    if (recording_.input.empty()) return false;
    while (!recording_.input.empty()) {
      recording_.input.front()(sink);
      recording_.input.pop_front();
    }
    return true;
  }

 private:
  Recording& recording_;
  bool open_ = false;
};

// As a program starts: settings from the environment, signals caught.
void StartFromTheEnvironment() {
  ::setenv("QRB_DISPLAY", "headless", 1);
  char name[] = "Kaboomer";
  char* argv[] = {name, nullptr};
  StartMachine(1, argv, "Kaboomer");
}

class DisplayBackendTest : public MachineTest {
 protected:
  void StartWindowed(const std::string& script = {}) {
    MachineSettings settings;
    settings.display = DisplayKind::Window;
    settings.inputScriptText = script;
    StartMachine(settings, {}, "EditQRB");
    detail::UseBackend(std::make_unique<RecordingBackend>(recording_));
  }
  Recording recording_;
};

TEST_F(DisplayBackendTest, ScreenOpensOnceAndClosesWithTextMode) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  SetVideoMode(VideoMode::Graphics);
  EXPECT_EQ(recording_.opens, 1);
  EXPECT_EQ(recording_.title, "EditQRB");
  SetVideoMode(VideoMode::Text);
  EXPECT_EQ(recording_.closes, 1);
  SetVideoMode(VideoMode::Graphics);
  EXPECT_EQ(recording_.opens, 2);
}

TEST_F(DisplayBackendTest, RetraceWaitPresentsTheFrameThroughTheColourTableWithTheCursor) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  VideoSegment()[0] = 20;
  WriteColour(20, 63, 21, 0);
  MouseDriverReset();
  MouseDriverShowCursor();
  WaitForRetrace();
  ASSERT_EQ(recording_.presents, 1);
  ASSERT_EQ(recording_.lastFrame.size(), kFrameSize);
  EXPECT_EQ(recording_.lastFrame[0], 0xFFFF5500u);
  EXPECT_EQ(recording_.lastFrame[1], 0xFF000000u);
  EXPECT_EQ(recording_.lastFrame[102 * 320 + 161], 0xFFFFFFFFu) << "cursor face near (160, 100)";
  EXPECT_EQ(VideoSegment()[102 * 320 + 161], 0) << "never in the segment";
}

// Polls, without waiting for the retrace, until a retrace has begun and a
// poll in it found nothing.
void PollIntoTheNextRetrace() {
  const uint32_t start = RetraceCount();
  while (RetraceCount() == start) BiosKeyWaiting();
  BiosKeyWaiting();
  BiosKeyWaiting();
}

TEST_F(DisplayBackendTest, AFrameIsPresentedOnceARetraceHasBegunWhenItChanged) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  PollIntoTheNextRetrace();
  EXPECT_EQ(recording_.presents, 1) << "the first frame, at a poll";
  PollIntoTheNextRetrace();
  WaitForRetrace();
  EXPECT_EQ(recording_.presents, 1) << "the same frame again";

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a pixel", [] { VideoSegment()[64000 - 1] = 3; }},
      {"a colour", [] { WriteColour(0, 1, 2, 3); }},
      {"the cursor shown",
       [] {
         MouseDriverReset();
         MouseDriverShowCursor();
       }},
      // The reset puts the pointer in the middle, at (160, 100).
      {"the cursor moved across",
       [this] {
         recording_.input.push_back([](detail::InputSink& sink) { sink.PointerMoved(20, 100); });
       }},
      {"the cursor moved up",
       [this] {
         recording_.input.push_back([](detail::InputSink& sink) { sink.PointerMoved(20, 30); });
       }},
  };
  int presents = 1;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change();
    WaitForRetrace();
    EXPECT_EQ(recording_.presents, ++presents);
    WaitForRetrace();
    EXPECT_EQ(recording_.presents, presents);
  }
  MouseDriverHideCursor();
  recording_.input.push_back([](detail::InputSink& sink) { sink.PointerMoved(40, 50); });
  WaitForRetrace();
  EXPECT_EQ(recording_.presents, presents + 1) << "the cursor hidden";
  recording_.input.push_back([](detail::InputSink& sink) { sink.PointerMoved(60, 70); });
  WaitForRetrace();
  EXPECT_EQ(recording_.presents, presents + 1) << "a hidden cursor moved";
}

TEST_F(DisplayBackendTest, AScreenThatLostItsPictureGetsTheSameFrameAgain) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  WaitForRetrace();
  ASSERT_EQ(recording_.presents, 1);
  recording_.needsRepaint = true;
  WaitForRetrace();
  EXPECT_EQ(recording_.presents, 2);
}

// A retrace holds kPollsPerRetrace polls, as on the virtual clock: polls
// that find nothing cost nothing until so many have found nothing in one
// retrace, and the one that makes it so many waits out the rest of it.
// A retrace wait ends at the start of a retrace, with no poll made in it.
TEST_F(DisplayBackendTest, PollsThatFindNothingWaitForTheNextRetraceOnceARetraceIsFull) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  uint32_t waitedIn = 0;
  recording_.wait = [&](std::chrono::nanoseconds time) {
    waitedIn = RetraceCount();
    std::this_thread::sleep_for(time);
  };
  int measured = 0;
  for (int attempt = 0; attempt < 10 && measured < 3; ++attempt) {
    WaitForRetrace();
    const uint32_t retrace = RetraceCount();
    const size_t waitsBefore = recording_.waits.size();
    uint32_t polls = 0;
    while (recording_.waits.size() == waitsBefore) {
      BiosKeyWaiting();
      ++polls;
    }
    // A retrace that began among the polls started the count again.
    if (waitedIn != retrace) continue;
    ++measured;
    EXPECT_EQ(polls, detail::kPollsPerRetrace);
    EXPECT_GT(recording_.waits.back().count(), 0);
    EXPECT_LE(recording_.waits.back(), std::chrono::nanoseconds(1000000000 / 70 + 1));
    EXPECT_EQ(RetraceCount(), retrace + 1) << "the wait lasts to the next retrace";
  }
  EXPECT_EQ(measured, 3);
}

// Real input is taken at the first poll of each retrace, and at once after
// a wait, which real input may have ended.
TEST_F(DisplayBackendTest, RealInputIsTakenOnceARetraceAndRightAfterAWait) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  WaitForRetrace();
  const uint32_t retrace = RetraceCount();
  const int pollsAtStart = recording_.polls;
  for (int i = 0; i < 5; ++i) BiosKeyWaiting();
  if (RetraceCount() == retrace) {
    EXPECT_EQ(recording_.polls, pollsAtStart) << "taken again in the same retrace";
  }
  WaitForRetrace();
  EXPECT_EQ(recording_.polls, pollsAtStart + 1);

  // A key comes while the machine waits: the wait ends at once and the
  // next poll, still in the same retrace, finds the key.
  recording_.wait = [&](std::chrono::nanoseconds) {
    recording_.input.push_back([](detail::InputSink& sink) { sink.KeyPressed({'k', 0x25}); });
  };
  WaitForRetrace();
  bool found = false;
  for (uint32_t i = 0; i <= detail::kPollsPerRetrace && !found; ++i) found = BiosKeyWaiting();
  EXPECT_TRUE(found);
  EXPECT_EQ(BiosReadKey().character, 'k');
}

TEST_F(DisplayBackendTest, RealInputReachesTheKeyboardAndTheMouseDriver) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  static std::vector<uint16_t> handled;
  handled.clear();
  MouseUserHandler handler = [](uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
    handled.insert(handled.end(), {condition, buttons, x, y});
  };
  uint16_t mask = kLeftPressed | kRightPressed;
  MouseDriverSwapHandler(handler, mask);
  recording_.input.push_back([](detail::InputSink& sink) {
    sink.KeyPressed({0, 0x48});
    sink.PointerMoved(319, 199);
    sink.ButtonChanged(kRightButton, true);
  });
  EXPECT_TRUE(BiosKeyWaiting());
  const BiosKey key = BiosReadKey();
  EXPECT_EQ(key.character, 0);
  EXPECT_EQ(key.scanCode, 0x48);
  uint16_t x = 0, y = 0;
  EXPECT_EQ(MouseDriverState(x, y), kRightButton);
  EXPECT_EQ(x, 638);
  EXPECT_EQ(y, 199);
  EXPECT_EQ(handled, (std::vector<uint16_t>{kRightPressed, kRightButton, 638, 199}));
}

TEST_F(DisplayBackendTest, ScriptPlaysOnTopOfTheRealInput) {
  StartWindowed("key a\nwait 2\nkey b\n");
  SetVideoMode(VideoMode::Graphics);
  recording_.input.push_back([](detail::InputSink& sink) { sink.KeyPressed({'z', 0x2C}); });
  EXPECT_EQ(BiosReadKey().character, 'z');
  EXPECT_EQ(BiosReadKey().character, 'a');
  EXPECT_EQ(BiosReadKey().character, 'b');
  EXPECT_GE(RetraceCount(), 2u);
}

TEST_F(DisplayBackendTest, ClosingTheWindowEndsTheProgramWithCode0) {
  EXPECT_EXIT(
      {
        StartWindowed();
        SetVideoMode(VideoMode::Graphics);
        recording_.input.push_back([](detail::InputSink& sink) { sink.CloseRequested(); });
        BiosReadKey();
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(DisplayBackendTest, TitleSetBeforeTheScreenOpensItAndLaterOnesChangeIt) {
  StartWindowed();
  SetWindowTitle("EditQRB - Resource.qrb");
  SetVideoMode(VideoMode::Graphics);
  EXPECT_EQ(recording_.title, "EditQRB - Resource.qrb");
  EXPECT_EQ(recording_.titleChanges, 0);
  SetWindowTitle("EditQRB - Resource.qrb - picture 7 - dot *");
  SetWindowTitle("EditQRB - Resource.qrb - picture 7 - dot *");
  EXPECT_EQ(recording_.title, "EditQRB - Resource.qrb - picture 7 - dot *");
  EXPECT_EQ(recording_.titleChanges, 1) << "the same title again is no change";
  EXPECT_EQ(WindowTitle(), "EditQRB - Resource.qrb - picture 7 - dot *");
}

// The handler says why on standard error; a second end while it runs does
// not start it again.
void SayWhy(ProgramEnd why) {
  std::fprintf(stderr, "ending %d\n", static_cast<int>(why));
  detail::RunProgramEndHandler(why);
}

TEST_F(DisplayBackendTest, ClosingTheWindowRunsTheEndHandlerOnce) {
  EXPECT_EXIT(
      {
        StartWindowed();
        SetProgramEndHandler(SayWhy);
        SetVideoMode(VideoMode::Graphics);
        recording_.input.push_back([](detail::InputSink& sink) { sink.CloseRequested(); });
        BiosReadKey();
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "^ending 0\n$");
}

TEST_F(DisplayBackendTest, StopSignalRunsTheEndHandler) {
  EXPECT_EXIT(
      {
        StartFromTheEnvironment();
        SetProgramEndHandler(SayWhy);
        std::raise(SIGTERM);
        BiosKeyWaiting();
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "^ending 1\n$");
}

// However long a screen takes to open, the program's first retrace after
// the switch to graphics is the first the screen shows.
TEST_F(DisplayBackendTest, TheTimeTheScreenTakesToOpenDoesNotCount) {
  StartWindowed();
  recording_.openTime = std::chrono::milliseconds(600);  // 42 retraces
  const uint32_t before = RetraceCount();
  SetVideoMode(VideoMode::Graphics);
  EXPECT_LT(RetraceCount(), before + 20);
}

TEST_F(DisplayBackendTest, ALostScreenRunsTheEndHandlerAndEndsWithCode1) {
  const std::vector<std::pair<detail::ScreenLoss, const char*>> losses = {
      {detail::ScreenLoss::DisplayGone, "the connection to the display broke"},
      {detail::ScreenLoss::WindowDestroyed, "another program destroyed the window"},
  };
  for (const auto& [loss, line] : losses) {
    SCOPED_TRACE(line);
    EXPECT_EXIT(
        {
          StartWindowed();
          SetProgramEndHandler(SayWhy);
          SetVideoMode(VideoMode::Graphics);
          recording_.input.push_back([loss](detail::InputSink& sink) { sink.ScreenLost(loss); });
          BiosReadKey();
          std::exit(7);
        },
        ::testing::ExitedWithCode(1), std::string("^Display lost: ") + line + ".\nending 3\n$");
  }
}

TEST_F(DisplayBackendTest, NoScreenEndsTheProgramWithCode3) {
  EXPECT_EXIT(
      {
        StartWindowed();
        recording_.refuseToOpen = true;
        SetVideoMode(VideoMode::Graphics);
        std::exit(7);
      },
      ::testing::ExitedWithCode(3),
      "^No window can be opened; QRB_DISPLAY=headless runs without one.\n$");
}

TEST_F(DisplayBackendTest, StopSignalEndsTheProgramAtItsNextCall) {
  EXPECT_EXIT(
      {
        StartFromTheEnvironment();
        std::raise(SIGTERM);
        BiosKeyWaiting();
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
