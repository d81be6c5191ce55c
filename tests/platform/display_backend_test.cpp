// The machine with a screen: what it hands a backend and what it takes from
// one, on the real clock. A recording backend stands in for the window.
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/machine_state.h"
#include "platform/mouse_driver.h"
#include "platform/program_end.h"
#include "platform/window_title.h"
#include "platform_test_support.h"

namespace {

using namespace platform;
using platform_test::MachineTest;

// Kept apart from the backend because the machine takes ownership of that one; the tests go on
// reading and filling this through the fixture. It has to outlive the backend, which holds only a
// reference.
struct Recording {
  int opens = 0;
  int closes = 0;
  int presents = 0;
  std::string title;
  int titleChanges = 0;
  std::vector<uint32_t> lastFrame;
  bool refuseToOpen = false;
  // Input the backend hands over at its next poll.
  std::deque<std::function<void(detail::InputSink&)>> input;
};

class RecordingBackend final : public detail::DisplayBackend {
 public:
  explicit RecordingBackend(Recording& recording) : recording_(recording) {}
  bool OpenScreen(std::string_view title) override {
    // A refusal returns before anything is counted or marked open, so opens counts successes only.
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
    // Copies the pixels, so a test can look at the frame after the call that presented it has
    // returned.
    recording_.lastFrame.assign(pixels, pixels + kFrameSize);
  }
  void SetTitle(std::string_view title) override {
    ++recording_.titleChanges;
    recording_.title = std::string(title);
  }
  // Hands over the whole queue in one poll, oldest first, and tells whether there was anything.
  // Each entry runs once and is then dropped, so the next poll finds nothing unless a test queues
  // more.
  bool PollInput(detail::InputSink& sink) override {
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
  // The backend goes in after the machine has started and before a test sets graphics mode, since
  // that is the call that opens the screen.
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
  // Asking for the mode already set must not open a second screen; only the return from text mode
  // below makes the count 2.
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
  // Colour parts run from 0 to 63 and are widened to 0 to 255: 63 becomes 0xFF and 21 becomes
  // 0x55, which with a full top byte gives the 0xFFFF5500 expected of pixel 0.
  WriteColour(20, 63, 21, 0);
  MouseDriverReset();
  MouseDriverShowCursor();
  WaitForRetrace();
  ASSERT_EQ(recording_.presents, 1);
  ASSERT_EQ(recording_.lastFrame.size(), kFrameSize);
  EXPECT_EQ(recording_.lastFrame[0], 0xFFFF5500u);
  EXPECT_EQ(recording_.lastFrame[1], 0xFF000000u);
  EXPECT_EQ(recording_.lastFrame[102 * 320 + 161], 0xFFFFFFFFu) << "cursor face near (160, 100)";
  // The cursor is laid over the presented frame only; were it drawn into the segment, the program
  // would read it back as picture data.
  EXPECT_EQ(VideoSegment()[102 * 320 + 161], 0) << "never in the segment";
}

TEST_F(DisplayBackendTest, PollsThatFindNothingPresentOnceARetraceHasBegun) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  const uint32_t start = RetraceCount();
  // No retrace wait is called here, so the presents come from the polls alone. The cap on polls
  // ends the loop if presents never come.
  for (int polls = 0; recording_.presents < 2 && polls < 100000; ++polls) BiosKeyWaiting();
  EXPECT_EQ(recording_.presents, 2);
  // The 1 allows for a present in the retrace already running at the start: two presents need the
  // count to have moved on by at least one.
  EXPECT_LE(uint32_t(recording_.presents), RetraceCount() - start + 1)
      << "at most one present a retrace";
}

TEST_F(DisplayBackendTest, RealInputReachesTheKeyboardAndTheMouseDriver) {
  StartWindowed();
  SetVideoMode(VideoMode::Graphics);
  // Static so that the handler, which captures nothing, can reach it; cleared because it keeps its
  // contents if the test runs again in the same process.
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
  // This one poll delivers all three events, so the mouse state and the handler's record are
  // already complete when they are checked below.
  EXPECT_TRUE(BiosKeyWaiting());
  const BiosKey key = BiosReadKey();
  EXPECT_EQ(key.character, 0);
  EXPECT_EQ(key.scanCode, 0x48);
  uint16_t x = 0, y = 0;
  EXPECT_EQ(MouseDriverState(x, y), kRightButton);
  // The driver counts two steps across for each pixel, so column 319 reads as 638, while row 199
  // stays 199.
  EXPECT_EQ(x, 638);
  EXPECT_EQ(y, 199);
  // Just one call of four values: the mask asks for button presses, so the pointer's move is not
  // reported by itself.
  EXPECT_EQ(handled, (std::vector<uint16_t>{kRightPressed, kRightButton, 638, 199}));
}

TEST_F(DisplayBackendTest, ScriptPlaysOnTopOfTheRealInput) {
  StartWindowed("key a\nwait 2\nkey b\n");
  SetVideoMode(VideoMode::Graphics);
  recording_.input.push_back([](detail::InputSink& sink) { sink.KeyPressed({'z', 0x2C}); });
  EXPECT_EQ(BiosReadKey().character, 'z');
  EXPECT_EQ(BiosReadKey().character, 'a');
  EXPECT_EQ(BiosReadKey().character, 'b');
  // The script's "wait 2" stands between its two keys, so b cannot be read before two retraces
  // have passed.
  EXPECT_GE(RetraceCount(), 2u);
}

// The statement runs in a child process. Code 7 would mean that BiosReadKey came back, so code 0
// shows the program ended inside that call.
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
  // A title set early is handed over by OpenScreen, not as a change afterwards.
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
  // Asks for a second end from inside the handler. If that started it again, another "ending" line
  // would appear and the anchored patterns of the tests below would not match.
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

// Starts from the environment because that start catches the signals; with SIGTERM's default
// action the child would die of the signal and have no exit code. The raise only leaves a note,
// which BiosKeyWaiting acts on, and reason 1 tells this end from a closed window's 0.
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

// The same path with no end handler set: the program still ends with code 0, and never gets as far
// as the exit with 7.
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
