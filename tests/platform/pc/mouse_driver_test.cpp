/*
 * Drives the mouse driver calls against a headless machine whose input comes from a small text
 * script, and checks pointer state, the cursor's show count and the calls made to an installed
 * handler. Scripted input takes effect while the program polls or waits, so a test starts the
 * machine, installs a handler and then runs retraces or polls. The handlers write into shared
 * globals that the fixture clears before a test. Cursor visibility is judged from written frame
 * shots, since the tests read no show count directly.
 */
#include "platform/pc/mouse_driver.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "tests/platform/platform_test_support.h"
#include "tests/platform/shot_pixels.h"

namespace {

using namespace platform;
using platform_test::MachineTest;
using platform_test::StartHeadless;

// One handler call as received. The defaulted comparison lets a whole vector of calls be checked
// at once, order included.
struct Call {
  uint16_t condition, buttons, x, y;
  bool operator==(const Call&) const = default;
};

// The handlers are plain functions without a context argument, so what they see has to go into
// globals.
std::vector<Call> calls;
bool insideHandler = false;
bool reentered = false;

void RecordingHandler(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
  calls.push_back({condition, buttons, x, y});
}

// Polls the machine from inside the handler: nothing may call it again
// before it returns.
void PollingHandler(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y) {
  // The flag is still set if a poll below delivers another press, so a nested call shows up here.
  if (insideHandler) reentered = true;
  insideHandler = true;
  calls.push_back({condition, buttons, x, y});
  uint16_t px = 0, py = 0;
  for (int i = 0; i < 64; ++i) MouseDriverState(px, py);
  insideHandler = false;
}

void OtherHandler(uint16_t, uint16_t, uint16_t, uint16_t) {}

class MouseDriverTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    calls.clear();
    insideHandler = false;
    reentered = false;
  }
  // The swap writes the previous pair back through its arguments. Here those are by-value copies,
  // so the old handler and mask are dropped.
  static void Install(MouseUserHandler handler, uint16_t mask) {
    MouseDriverSwapHandler(handler, mask);
  }
  static void RunRetraces(int n) {
    for (int i = 0; i < n; ++i) WaitForRetrace();
  }
};

TEST_F(MouseDriverTest, ResetReportsWhetherAMouseIsThere) {
  StartHeadless();
  EXPECT_EQ(MouseDriverReset(), 0xFFFF);
  MachineSettings none;
  none.display = DisplayKind::Headless;
  none.mousePresent = false;
  StartMachine(none, {}, "platform_tests");
  EXPECT_EQ(MouseDriverReset(), 0);
}

TEST_F(MouseDriverTest, ResetCentresThePointerAndRemovesTheHandler) {
  StartHeadless("move 10 20\n");
  uint16_t x = 0, y = 0;
  MouseDriverState(x, y);
  // The driver counts two horizontal units per frame pixel, so scripted x 10 reads as 20, while y
  // is unscaled.
  EXPECT_EQ(x, 20);
  Install(RecordingHandler, kLeftPressed);
  MouseDriverReset();
  MouseDriverState(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  // Swapping in a null handler reads back what is installed: had the reset kept RecordingHandler,
  // it would come out here with its mask.
  MouseUserHandler handler = nullptr;
  uint16_t mask = 0;
  MouseDriverSwapHandler(handler, mask);
  EXPECT_EQ(handler, nullptr);
  EXPECT_EQ(mask, 0);
}

TEST_F(MouseDriverTest, ShowCountNestsAndNeverRisesAboveZero) {
  StartHeadless();
  // After reset the count is -1: hidden.
  MouseDriverReset();
  MouseDriverShowCursor();  // 0: shown
  MouseDriverShowCursor();  // stays 0
  MouseDriverHideCursor();  // -1
  const std::string path = ::testing::TempDir() + "qrb-mouse-count.png";
  SetVideoMode(VideoMode::Graphics);
  // Shown once more must show it again (count back to 0, not 1).
  MouseDriverShowCursor();
  // If the second show had raised the count to 1, it would be 1 again here, and the following
  // hide, hide, show would end at 0. The shot meant to be hidden would then equal this one.
  ASSERT_TRUE(WriteFrameShot(path));
  const std::vector<uint8_t> shown = platform_test::ReadBytes(path);
  MouseDriverHideCursor();
  MouseDriverHideCursor();  // -2
  MouseDriverShowCursor();  // -1: still hidden
  ASSERT_TRUE(WriteFrameShot(path));
  const std::vector<uint8_t> hidden = platform_test::ReadBytes(path);
  MouseDriverShowCursor();  // 0
  ASSERT_TRUE(WriteFrameShot(path));
  const std::vector<uint8_t> shownAgain = platform_test::ReadBytes(path);
  std::remove(path.c_str());
  EXPECT_NE(shown, hidden);
  EXPECT_EQ(shown, shownAgain);
}

// Whether a person would see the cursor on the black frame of a fresh
// graphics mode: any pixel of the shot that is not black is the cursor.
bool CursorSeen() {
  const std::string path = ::testing::TempDir() + "qrb-mouse-seen.png";
  EXPECT_TRUE(WriteFrameShot(path));
  const std::vector<platform_test::Rgb> pixels = platform_test::DecodeShot(path);
  std::remove(path.c_str());
  // An EXPECT, because ASSERT needs a function returning void. With no pixels at all the search
  // below answers false.
  EXPECT_EQ(pixels.size(), kFrameSize);
  return std::any_of(pixels.begin(), pixels.end(),
                     [](const platform_test::Rgb& p) { return p.r != 0 || p.g != 0 || p.b != 0; });
}

TEST_F(MouseDriverTest, CursorIsSeenExactlyWhileTheShowCountIsZero) {
  StartHeadless();
  SetVideoMode(VideoMode::Graphics);
  MouseDriverReset();
  struct Step {
    void (*call)();
    bool seen;
  };
  const Step steps[] = {
      {MouseDriverShowCursor, true},   // 0
      {MouseDriverShowCursor, true},   // stays 0
      {MouseDriverHideCursor, false},  // -1: two shows then one hide leave it hidden
      {MouseDriverShowCursor, true},   // 0
      {MouseDriverHideCursor, false},  // -1
      {MouseDriverHideCursor, false},  // -2
      {MouseDriverShowCursor, false},  // -1
      {MouseDriverShowCursor, true},   // 0
  };
  // The reset leaves the count at -1, so the first step needs just one show to reach 0.
  EXPECT_FALSE(CursorSeen()) << "after the reset";
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].call();
    EXPECT_EQ(CursorSeen(), steps[i].seen) << "after step " << i + 1;
  }
}

TEST_F(MouseDriverTest, StateReportsButtonsAndDriverUnits) {
  // The script up to the wait is in force at the first state call. The release and the left press
  // come after the next retrace, so the second call reports the left button alone.
  StartHeadless("move 100 50\ndown right\nwait 1\nup right\ndown left\n");
  uint16_t x = 0, y = 0;
  EXPECT_EQ(MouseDriverState(x, y), kRightButton);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 50);
  WaitForRetrace();
  EXPECT_EQ(MouseDriverState(x, y), kLeftButton);
}

TEST_F(MouseDriverTest, HandlerGetsOneCallPerPressWithTheValuesOfThePress) {
  StartHeadless(
      "move 10 20\n"
      "down left\n"
      "move 30 40\n"
      "up left\n"
      "wait 1\n"
      "click right 300 199\n"
      "wait 1\n");
  Install(RecordingHandler, kLeftPressed | kRightPressed);  // the toolkit's mask, 10
  RunRetraces(5);
  // The first call carries the press position (10, 20) as 20, 20, although the pointer has moved
  // on to (30, 40) and the button is up within the same batch. The releases and moves are outside
  // the mask and add no calls.
  const std::vector<Call> expected{{kLeftPressed, kLeftButton, 20, 20},
                                   {kRightPressed, kRightButton, 600, 199}};
  EXPECT_EQ(calls, expected);
}

TEST_F(MouseDriverTest, ReleasesAndMovesReachAHandlerThatAsks) {
  StartHeadless("move 1 2\ndown left\nup left\n");
  Install(RecordingHandler, kMouseMoved | kLeftPressed | kLeftReleased);
  WaitForRetrace();
  // Three events in one retrace arrive as three calls in script order, not merged into one
  // condition word. The buttons value is the state after the event: set for the press, 0 for the
  // release.
  const std::vector<Call> expected{{kMouseMoved, 0, 2, 2},
                                   {kLeftPressed, kLeftButton, 2, 2},
                                   {kLeftReleased, 0, 2, 2}};
  EXPECT_EQ(calls, expected);
}

TEST_F(MouseDriverTest, HandlerIsNeverReentered) {
  // Presses due one after another while the handler itself polls.
  std::string script;
  for (int i = 0; i < 6; ++i) script += "click left " + std::to_string(i) + " 0\n";
  StartHeadless(script);
  Install(PollingHandler, kLeftPressed);
  RunRetraces(20);
  EXPECT_FALSE(reentered);
  ASSERT_EQ(calls.size(), 6u);
  // Clicks at x 0 to 5 must arrive in order as 0, 2, 4, 6, 8, 10, so holding a press back during a
  // handler neither loses nor reorders it.
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(calls[i].x, i * 2);
}

TEST_F(MouseDriverTest, PressesBeforeTheFirstWaitArriveAtTheFirstCall) {
  StartHeadless("click left 5 5\n");
  Install(RecordingHandler, kLeftPressed);
  // Installing a handler delivers nothing by itself, even with a click already due. The keyboard
  // check that follows is what lets it through.
  EXPECT_TRUE(calls.empty());
  BiosKeyWaiting();
  ASSERT_EQ(calls.size(), 1u);
}

TEST_F(MouseDriverTest, SwapHandsBackThePreviousHandlerAndMask) {
  StartHeadless();
  MouseUserHandler handler = RecordingHandler;
  uint16_t mask = 10;
  MouseDriverSwapHandler(handler, mask);
  EXPECT_EQ(handler, nullptr);
  EXPECT_EQ(mask, 0);
  handler = OtherHandler;
  mask = 0x1F;
  MouseDriverSwapHandler(handler, mask);
  EXPECT_EQ(handler, RecordingHandler);
  EXPECT_EQ(mask, 10);
  // Passing the returned pair back in reinstates RecordingHandler with mask 10, which is how a
  // caller can restore an earlier handler.
  MouseDriverSwapHandler(handler, mask);
  EXPECT_EQ(handler, OtherHandler);
  EXPECT_EQ(mask, 0x1F);
}

TEST_F(MouseDriverTest, NoMouseMeansNoCalls) {
  MachineSettings none;
  none.display = DisplayKind::Headless;
  none.mousePresent = false;
  none.inputScriptText = "click left 5 5\n";
  StartMachine(none, {}, "platform_tests");
  Install(RecordingHandler, kLeftPressed);
  RunRetraces(3);
  uint16_t x = 0, y = 0;
  // Without a mouse the scripted click changes no button state either.
  EXPECT_EQ(MouseDriverState(x, y), 0);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
