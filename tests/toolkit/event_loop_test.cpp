#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc/display.h"
#include "platform/pc/timer.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/control.h"
#include "toolkit/event_loop.h"
#include "toolkit/mouse.h"
#include "toolkit/toolkit.h"

namespace {

using toolkit::Control;
using toolkit::ControlKind;

// An idle interval no test lives long enough to see pass.
constexpr uint16_t kNeverIdle = 65535;
constexpr uint8_t kIdle = 1;
// ClickOnly makes these buttons answer a new press and not a held one. ShowsPressed is what makes
// activation visible at the corner pixel that the tests look at.
constexpr uint16_t kButtonFlags =
    toolkit::LeftButton | toolkit::ClickOnly | toolkit::HotKeyActive | toolkit::ShowsPressed;

class EventLoopTest : public ::testing::Test {
 protected:
  // A started toolkit on a fresh machine; the script starts after start-up.
  void Start(const std::string& script, uint16_t idleInterval = kNeverIdle,
             uint16_t pollInterval = 0,
             uint32_t maxFrames = platform::MachineSettings{}.maxFrames) {
    // The two retraces in front keep the script's input from arriving while ToolkitStart is still
    // at work. Times in a script therefore count from retrace 2: after "wait 20" the machine is at
    // retrace 22.
    toolkit_test::StartHeadless("wait 2\n" + script, true, maxFrames);
    toolkit::ToolkitStart(idleInterval, pollInterval, false, false);
  }

  // The button keeps a pointer to this caption, so both are members and live as long as the
  // fixture.
  platform::CountedString quitCaption_{"Quit"};
  Control quit_{.data = &quitCaption_, .hotKey = 'Q', .span = 5, .x = 7, .y = 38,
                .flags = kButtonFlags, .kind = ControlKind::CaptionButton};
};

// The colour of the pixel just outside a control's top-left corner: the
// light colour when drawn normally, the dark one when drawn pressed.
uint8_t OuterCorner(const Control& control) {
  // Video memory is one byte per pixel, 320 to a row. For quit_ at (7, 38) the pixel is (6, 37),
  // offset 6 + 320 * 37 = 11846. The control must not touch the left or top edge of the screen,
  // since there is no pixel outside it there.
  return platform::VideoSegment()[(control.x - 1) + 320 * (control.y - 1)];
}

TEST_F(EventLoopTest, LowerCaseKeyActivatesAnUpperCaseHotKeyAndDrawsItPressed) {
  Start("key q\nwait 5\nkey x\n");
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), 'Q');
  EXPECT_EQ(toolkit::toolkitState.activeControl, &quit_);
  EXPECT_EQ(OuterCorner(quit_), toolkit::toolkitState.darkColour);

  // The next event of any kind draws it unpressed again.
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), 'x');
  EXPECT_EQ(toolkit::toolkitState.activeControl, nullptr);
  EXPECT_EQ(OuterCorner(quit_), toolkit::toolkitState.lightColour);
}

TEST_F(EventLoopTest, UnmatchedKeyComesBackUnchanged) {
  Start("key x\n");
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), 'x');
  EXPECT_EQ(toolkit::toolkitState.activeControl, nullptr);
}

TEST_F(EventLoopTest, ExtendedKeyEndsNoPassWithItsZeroAndArrivesAsItsScanCode) {
  Control h{.hotKey = 'H', .flags = toolkit::HotKeyActive, .kind = ControlKind::Custom};
  Start("key Up\nwait 5\nkey Right\n");
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &h), 72);
  EXPECT_EQ(toolkit::toolkitState.activeControl, &h);
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &h), 77);
}

TEST_F(EventLoopTest, IdleIntervalZeroReturnsTheIdleCodeOnEveryCall) {
  Start("", 0);
  for (int call = 0; call < 5; ++call) EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), kIdle);
}

// An idle code with no control to draw released needs no retrace: a pass
// that waited for one (and so presented the frame) would take a retrace
// each, where sixteen passes take a few polls each.
TEST_F(EventLoopTest, IdlePassWithNoActiveControlWaitsForNoRetrace) {
  Start("", 0);
  ASSERT_EQ(toolkit::toolkitState.activeControl, nullptr);
  const uint32_t before = platform::RetraceCount();
  for (int call = 0; call < 16; ++call) EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), kIdle);
  EXPECT_LT(platform::RetraceCount() - before, 16u);
}

// With interval 0 the idle time has passed at every look, but a code of 0 means that there is
// nothing to report. The call therefore runs on until the key comes, at retrace 2 + 20 = 22 or
// later.
TEST_F(EventLoopTest, IdleCodeZeroNeverEndsTheLoop) {
  Start("wait 20\nkey a\n", 0);
  EXPECT_EQ(toolkit::RunEventLoop(0, &quit_), 'a');
  EXPECT_GE(platform::RetraceCount(), 22u);
}

TEST_F(EventLoopTest, IdleCodeComesBackEveryIdleInterval) {
  Start("", 10);
  const uint16_t start = platform::BiosTickCount();
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), kIdle);
  const uint16_t first = toolkit::toolkitState.lastIdleTick;
  EXPECT_GE(static_cast<uint16_t>(first - start), 9);
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), kIdle);
  EXPECT_EQ(static_cast<uint16_t>(toolkit::toolkitState.lastIdleTick - first), 10);
}

// The paint handler is a plain function with no context of its own, so it counts in a global. A
// test that checks the count sets it to 0 first, or it would see the paints of earlier tests.
int painted = 0;
void CountPaint(uint16_t, uint16_t, uint16_t, uint16_t, Control*) { ++painted; }
const toolkit::CustomHandlers kPainter{CountPaint, nullptr};

TEST_F(EventLoopTest, HeldButtonActivatesAControlAgainAtEveryPoll) {
  // Without ClickOnly, a button that is merely held counts again at each poll. Hot key 252 serves
  // here just as the code to return, since HotKeyActive is not set.
  Control canvas{.data = &kPainter, .hotKey = 252, .span = 100, .limit = 100, .x = 0, .y = 0,
                 .flags = toolkit::LeftButton | toolkit::NoBevel | toolkit::NoFill,
                 .kind = ControlKind::Custom};
  painted = 0;
  Start("move 20 20\ndown left\n");
  for (int call = 0; call < 5; ++call) EXPECT_EQ(toolkit::RunEventLoop(kIdle, &canvas), 252);
  EXPECT_EQ(painted, 5);
}

TEST_F(EventLoopTest, ClickOnlyButtonReactsOncePerPressAndIsReleasedAtTheNextPoll) {
  Start("move 10 40\ndown left\n", 0);
  uint8_t code = kIdle;
  for (int call = 0; call < 100 && code == kIdle; ++call) code = toolkit::RunEventLoop(kIdle, &quit_);
  ASSERT_EQ(code, 'Q');
  ASSERT_EQ(toolkit::toolkitState.activeControl, &quit_);
  // Held from here on: only idle codes.
  std::vector<uint8_t> codes;
  for (int call = 0; call < 10; ++call) codes.push_back(toolkit::RunEventLoop(kIdle, &quit_));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kIdle), 10);
  EXPECT_EQ(toolkit::toolkitState.activeControl, nullptr);
  EXPECT_EQ(OuterCorner(quit_), toolkit::toolkitState.lightColour);
}

// The editor's intervals, 0 and 0, across the wrap of the 16-bit tick
// count after about an hour (251,978 retraces): a press after the wrap
// still reaches the canvas.
TEST_F(EventLoopTest, PressAfterTheTickCountWrapsStillReachesTheCanvas) {
  Control canvas{.data = &kPainter, .hotKey = 252, .span = 100, .limit = 100, .x = 0, .y = 0,
                 .flags = toolkit::LeftButton | toolkit::NoBevel | toolkit::NoFill,
                 .kind = ControlKind::Custom};
  painted = 0;
  // The press comes at retrace 2 + 252050 = 252052, which is 74 after the wrap. The frame limit of
  // 260000 lies beyond that, so the machine can run long enough to deliver it.
  Start("wait 252050\nmove 20 20\ndown left\n", 0, 0, 260000);
  // Time runs on to a few ticks before the wrap; then the loop runs as the
  // editor's main loop runs it, a retrace after every code.
  while (platform::BiosTickCount() < 65530) platform::WaitForRetrace();
  uint8_t code = kIdle;
  // At about 3.8 retraces to a tick, the last six ticks before the wrap take about 23 retraces,
  // and the press follows 74 later. That is near 97 passes, well within the cap of 400.
  for (int call = 0; call < 400 && code == kIdle; ++call) {
    code = toolkit::RunEventLoop(kIdle, &canvas);
    platform::WaitForRetrace();
  }
  // The count stood at 65530 or more before the loop, so a small value proves that it went through
  // zero and that the press was handled after that.
  EXPECT_LT(platform::BiosTickCount(), 100) << "the tick count did not wrap";
  EXPECT_EQ(code, 252);
  EXPECT_GT(painted, 0);
}

// Idle codes keep coming every tick across the wrap of the tick count, also
// while a button is held down over no control: the pass then asks whether
// the poll before it came after the last idle code, on the wrapping clock
// (the idle code of tick 65535 against the poll of tick 0).
TEST_F(EventLoopTest, IdleCodesKeepComingAcrossTheTickCountWrap) {
  // The wrap comes at retrace 251,978: the button goes down about 20 ticks
  // before it and up about 30 ticks after it; then a key ends the test.
  Start("move 200 150\nwait 251900\ndown left\nwait 200\nup left\nwait 10\nkey z\n", 1, 0,
        260000);
  while (platform::BiosTickCount() < 65500) platform::WaitForRetrace();
  uint16_t heldAfterWrap = 0;
  for (int call = 0; call < 1000; ++call) {
    if (toolkit::RunEventLoop(kIdle, &quit_) == 'z') break;
    uint16_t x = 0, y = 0;
    const bool held = (toolkit::MouseGetState(x, y) & toolkit::LeftButton) != 0;
    if (held && platform::BiosTickCount() < 1000) ++heldAfterWrap;
  }
  EXPECT_LT(platform::BiosTickCount(), 1000) << "the tick count did not wrap";
  EXPECT_GE(heldAfterWrap, 10);
}

// With an idle interval that does not pass, nothing else draws a button
// that its hot key pressed: the next poll that finds no input draws it
// released, before any further input comes.
TEST_F(EventLoopTest, ButtonPressedByItsKeyIsDrawnReleasedAtTheNextEmptyPoll) {
  const std::string dump = toolkit_test::ScratchPath("released.dump");
  Start("key q\nwait 5\ndump " + dump + "\nwait 5\nkey x\n");
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), 'Q');
  EXPECT_EQ(OuterCorner(quit_), toolkit::toolkitState.darkColour);
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), 'x');
  const toolkit_test::Frame released = toolkit_test::ReadDumpFrame(dump);
  EXPECT_EQ(released[(quit_.x - 1) + 320 * (quit_.y - 1)], toolkit::toolkitState.lightColour);
}

TEST_F(EventLoopTest, ControlWithHotKeyZeroIsNeitherActivatedNorDrawnPressed) {
  Control silent{.data = &kPainter, .hotKey = 0, .span = 100, .limit = 100, .x = 0, .y = 0,
                 .flags = toolkit::LeftButton | toolkit::ShowsPressed, .kind = ControlKind::Custom};
  painted = 0;
  Start("move 20 20\ndown left\n", 0);
  for (int call = 0; call < 3; ++call) EXPECT_EQ(toolkit::RunEventLoop(kIdle, &silent), kIdle);
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(toolkit::toolkitState.activeControl, nullptr);
}

TEST_F(EventLoopTest, QueuedPressesAreHandledOnePerPassInOrder) {
  platform::CountedString save("Save");
  platform::CountedString undo("Undo");
  Control undoButton{.data = &undo, .hotKey = 'U', .span = 5, .x = 7, .y = 24,
                     .flags = kButtonFlags, .kind = ControlKind::CaptionButton};
  Control saveButton{.next = &undoButton, .data = &save, .hotKey = 'S', .span = 5, .x = 7,
                     .y = 10, .flags = kButtonFlags, .kind = ControlKind::CaptionButton};
  quit_.next = &saveButton;
  Start("");
  // Three presses queued by the driver before the loop looks; the button is up by then.
  toolkit::MouseEventHandler(platform::kLeftPressed, 1, 2 * 10, 26);
  toolkit::MouseEventHandler(platform::kLeftPressed, 1, 2 * 10, 40);
  toolkit::MouseEventHandler(platform::kLeftPressed, 1, 2 * 10, 12);
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), 'U');
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), 'Q');
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &quit_), 'S');
  EXPECT_TRUE(toolkit::toolkitState.eventRing.Empty());
}

TEST_F(EventLoopTest, RightPressPassesOverALeftOnlyControlToTheOneBelow) {
  // Both controls cover the same area, and the one that takes right presses comes first in the
  // list. The left press passes over it to the painter behind; the right press stops at the first.
  Control picker{.data = &kPainter, .hotKey = 251, .span = 50, .limit = 50, .x = 0, .y = 0,
                 .flags = toolkit::RightButton | toolkit::ClickOnly, .kind = ControlKind::Custom};
  Control painter{.hotKey = 252, .span = 50, .limit = 50, .x = 0, .y = 0,
                  .flags = toolkit::LeftButton, .kind = ControlKind::Custom};
  picker.next = &painter;
  Start("move 5 5\nclick left 5 5\nwait 3\nclick right 5 5\n");
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &picker), 252);
  uint8_t code = 252;
  // The painter lacks ClickOnly and may answer again while the left button is down, so repeats of
  // 252 are skipped until another code comes.
  for (int call = 0; call < 20 && code == 252; ++call) code = toolkit::RunEventLoop(kIdle, &picker);
  EXPECT_EQ(code, 251);
}

TEST_F(EventLoopTest, SliderValueFollowsTheHeldPointerFromTopToBottom) {
  int16_t currentPicture = -1;
  Control slider{.target = &currentPicture, .hotKey = 253, .span = 150, .limit = 150, .x = 305,
                 .y = 25, .flags = toolkit::LeftButton, .kind = ControlKind::VSlider};
  std::string script = "move 309 25\ndown left\n";
  for (int y = 26; y <= 175; ++y) script += "wait 1\nmove 309 " + std::to_string(y) + "\n";
  toolkit::toolkitState.sliderThickness = 8;
  Start(script);

  std::vector<uint16_t> values;
  while (values.size() < 400 && (values.empty() || values.back() < 150)) {
    ASSERT_EQ(toolkit::RunEventLoop(kIdle, &slider), 253);
    ASSERT_EQ(currentPicture, static_cast<int16_t>(slider.value));
    values.push_back(slider.value);
  }
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back(), 150);
  for (size_t i = 1; i < values.size(); ++i) {
    EXPECT_GE(values[i], values[i - 1]);
    EXPECT_LE(values[i] - values[i - 1], 2) << "the value skipped rows at call " << i;
  }
}

TEST_F(EventLoopTest, StepButtonKeyStepsItsTargetAndReportsItsHotKey) {
  int16_t currentPicture = 0;
  Control slider{.target = &currentPicture, .hotKey = 253, .span = 150, .limit = 150,
                 .x = 305, .y = 25, .flags = toolkit::LeftButton | toolkit::Cycle,
                 .kind = ControlKind::VSlider};
  Control previous{.next = &slider, .target = &slider, .hotKey = '-', .value = 1, .x = 305,
                   .y = 12, .flags = 0x8831, .kind = ControlKind::Icon};
  Start("key -\n");
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &previous), '-');
  EXPECT_EQ(currentPicture, 150);
  EXPECT_EQ(toolkit::toolkitState.activeControl, &previous);
}

TEST_F(EventLoopTest, IconToggleByHotKeyStoresOneThenZero) {
  bool on = false;
  Control toggle{.target = &on, .hotKey = 'T', .span = 0x00C, .x = 100, .y = 100,
                 .flags = toolkit::HotKeyActive, .kind = ControlKind::IconToggle};
  Start("key t\nwait 3\nkey t\n");
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &toggle), 'T');
  EXPECT_TRUE(on);
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &toggle), 'T');
  EXPECT_FALSE(on);
  // Two toggles must leave the icon's span as it began, or it would drift with further use.
  EXPECT_EQ(toggle.span, 0x00C);
}

TEST_F(EventLoopTest, EmptyListStillReturnsKeysAndTheIdleCode) {
  Start("click left 10 10\nwait 3\nkey z\n", 0);
  uint8_t code = kIdle;
  // The click finds no control in an empty list and must be dropped without ending the loop or
  // holding up the key behind it.
  for (int call = 0; call < 100 && code == kIdle; ++call) code = toolkit::RunEventLoop(kIdle, nullptr);
  EXPECT_EQ(code, 'z');
}

TEST_F(EventLoopTest, KeyBeforeAnyPollGivesASliderTheLastPolledPosition) {
  uint16_t level = 999;
  Control slider{.target = &level, .hotKey = 'V', .span = 100, .limit = 100, .x = 0, .y = 0,
                 .flags = toolkit::HotKeyActive, .kind = ControlKind::HSlider};
  Start("key V\nwait 3\nmove 40 0\nwait 3\nkey x\nwait 3\nkey V\n", kNeverIdle, 65535);
  // No poll has ever happened: the pointer counts as (0, 0).
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &slider), 'V');
  EXPECT_EQ(level, 0);

  toolkit::toolkitState.pollInterval = 0;
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &slider), 'x');
  toolkit::toolkitState.pollInterval = 65535;
  toolkit::toolkitState.lastPollTick = platform::BiosTickCount();
  EXPECT_EQ(toolkit::RunEventLoop(kIdle, &slider), 'V');
  EXPECT_EQ(level, 40);
}

}  // namespace
