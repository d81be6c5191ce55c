/*
 * Checks how the toolkit starts, stops and resets, and what the screen and the toolkit state hold
 * afterwards. Apart from the test without a mouse, StartHeadless comes first because it resets the
 * state. A test may then set currentList, and ToolkitStart enters the graphics mode, installs the
 * mouse handler and draws that list. With double buffering the drawing goes to the back frame and
 * reaches the screen when the mouse is shown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "graphics/frame.h"
#include "platform/machine/machine.h"
#include "platform/pc/display.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/control.h"
#include "toolkit/control_drawing.h"
#include "toolkit/event_loop.h"
#include "toolkit/mouse.h"
#include "toolkit/toolkit.h"

namespace {

using frame_compare::FramesEqual;
using toolkit::Control;
using toolkit::ControlKind;

class ToolkitStartTest : public ::testing::Test {
 protected:
  // save_ points at caption_, so both live in the fixture, which googletest builds afresh for each
  // test.
  platform::CountedString caption_{"Save"};
  Control save_{.data = &caption_, .hotKey = 'S', .span = 5, .x = 7, .y = 10,
                .kind = ControlKind::CaptionButton};

  // The frame start-up should leave: colour 0 with the Save button on it.
  toolkit_test::Frame ScreenWithSave() {
    toolkit_test::Frame frame = frame_compare::FilledFrame(0);
    // 5 cells of 8 pixels cover columns 7 to 46. The caption takes 32 of the 40 pixels, which
    // leaves 4 on each side and puts it at column 11.
    toolkit_test::PaintBevel(frame, 7, 10, 39, 8, 7, 8, 2);
    frame_compare::FillArea(frame, 7, 10, 46, 18, 1);
    toolkit_test::PaintText(frame, "Save", 11, 10, 14);
    return frame;
  }
};

TEST_F(ToolkitStartTest, WithoutAMouseSaysSoAndExitsWithNinetyNineInTextMode) {
  const std::string dump = toolkit_test::ScratchPath("no_mouse.dump");
  // ToolkitStart ends the process here, so the block runs in a child process and the test program
  // goes on. The pattern spans the whole output, so a further line would fail the test.
  EXPECT_EXIT(
      {
        platform::MachineSettings settings;
        settings.display = platform::DisplayKind::Headless;
        settings.mousePresent = false;
        settings.dumpPath = dump;
        platform::StartMachine(settings, {}, "toolkit_tests");
        // Standard output goes where the death test can read it.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        toolkit::ToolkitStart(0, 0, false, false);
      },
      ::testing::ExitedWithCode(99), "^Mouse not installed\n$");
  // A dump is written only when the graphics mode was entered.
  EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST_F(ToolkitStartTest, EntersTheGraphicsModeAndDrawsTheCurrentList) {
  toolkit_test::StartHeadless();
  toolkit::toolkitState.currentList = &save_;
  // The first argument is the idle interval and the second the poll interval.
  toolkit::ToolkitStart(3, 2, false, false);

  EXPECT_EQ(platform::CurrentVideoMode(), platform::VideoMode::Graphics);
  EXPECT_TRUE(toolkit::toolkitState.toolkitStarted);
  EXPECT_TRUE(toolkit::toolkitState.handlerInstalled);
  EXPECT_EQ(toolkit::toolkitState.idleInterval, 3);
  EXPECT_EQ(toolkit::toolkitState.pollInterval, 2);
  EXPECT_FALSE(graphics::graphicsState.doubleBuffered);
  EXPECT_EQ(graphics::DrawTarget(), graphics::ScreenFrame());
  EXPECT_TRUE(FramesEqual(ScreenWithSave(), toolkit_test::Screen()));
}

TEST_F(ToolkitStartTest, PressesReachTheRingOnlyWhileStarted) {
  toolkit_test::StartHeadless("wait 2\nclick left 10 20\nwait 5\nclick left 30 40\n");
  toolkit::ToolkitStart(0, 0, false, false);
  // 4 retraces take the script past the first click, and the 8 after the stop take it past the
  // second.
  for (int i = 0; i < 4; ++i) graphics::WaitRetrace();
  toolkit::ToolkitStop();
  for (int i = 0; i < 8; ++i) graphics::WaitRetrace();

  uint16_t buttons = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  // Stopping does not empty the ring: the press queued before it is still there, with column 10
  // doubled to 20.
  ASSERT_TRUE(toolkit::MouseDequeue(buttons, x, y));
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 20);
  EXPECT_FALSE(toolkit::MouseDequeue(buttons, x, y));
}

TEST_F(ToolkitStartTest, StopReturnsToTextModeAndGivesTheHandlerBack) {
  toolkit_test::StartHeadless();
  toolkit::ToolkitStart(0, 0, false, false);
  toolkit::ToolkitStop();
  EXPECT_EQ(platform::CurrentVideoMode(), platform::VideoMode::Text);
  EXPECT_FALSE(toolkit::toolkitState.toolkitStarted);
  EXPECT_FALSE(toolkit::toolkitState.handlerInstalled);
}

TEST_F(ToolkitStartTest, DoubleBufferedDrawingStaysInvisibleUntilTheFirstMouseShow) {
  toolkit_test::StartHeadless();
  toolkit::toolkitState.currentList = &save_;
  toolkit::ToolkitStart(0, 0, true, false);

  // Nothing in this test adopts a back frame, so ToolkitStart must have provided one.
  ASSERT_NE(graphics::BackFrame(), nullptr);
  EXPECT_EQ(graphics::DrawTarget(), graphics::BackFrame());
  EXPECT_TRUE(graphics::graphicsState.doubleBuffered);
  const toolkit_test::Frame blank = frame_compare::FilledFrame(0);
  EXPECT_TRUE(FramesEqual(blank, toolkit_test::Screen()));
  EXPECT_TRUE(FramesEqual(ScreenWithSave(), graphics::BackFrame()));

  // Drawing a control presents nothing either: the cursor is not touched.
  toolkit::DrawControl(&save_, false);
  EXPECT_TRUE(FramesEqual(blank, toolkit_test::Screen()));

  toolkit::MouseShow();
  EXPECT_TRUE(FramesEqual(ScreenWithSave(), toolkit_test::Screen()));
  // The whole segment behind the frame belongs to the program.
  graphics::BackFrame()[65535] = 1;
}

TEST_F(ToolkitStartTest, ShowingTheMouseAtStartPresentsTheBackFrame) {
  toolkit_test::StartHeadless();
  toolkit::toolkitState.currentList = &save_;
  // The first flag asks for double buffering, the second for showing the mouse.
  toolkit::ToolkitStart(0, 0, true, true);
  EXPECT_TRUE(FramesEqual(ScreenWithSave(), toolkit_test::Screen()));
}

TEST_F(ToolkitStartTest, ResetBringsEveryStateBackToItsStartValue) {
  toolkit_test::StartHeadless();
  toolkit::toolkitState.currentList = &save_;
  toolkit::ToolkitStart(0, 0, false, false);
  toolkit::toolkitState.textColour = 3;
  toolkit::toolkitState.sliderThickness = 8;
  toolkit::toolkitState.activeControl = &save_;
  toolkit::toolkitState.lastIdleTick = 77;
  // Called directly, this puts a press in the ring, so that the Empty() check below proves
  // something.
  toolkit::MouseEventHandler(platform::kLeftPressed, 1, 2, 3);

  // There is no ToolkitStop before this, so the reset itself must clear the started and handler
  // flags.
  toolkit::ResetToolkit();
  EXPECT_FALSE(toolkit::toolkitState.toolkitStarted);
  EXPECT_FALSE(toolkit::toolkitState.handlerInstalled);
  EXPECT_TRUE(toolkit::toolkitState.eventRing.Empty());
  EXPECT_EQ(toolkit::toolkitState.currentList, nullptr);
  EXPECT_EQ(toolkit::toolkitState.activeControl, nullptr);
  EXPECT_EQ(toolkit::toolkitState.textColour, 14);
  EXPECT_EQ(toolkit::toolkitState.lightColour, 7);
  EXPECT_EQ(toolkit::toolkitState.darkColour, 8);
  EXPECT_EQ(toolkit::toolkitState.faceColour, 1);
  EXPECT_EQ(toolkit::toolkitState.bevelWidth, 2);
  EXPECT_EQ(toolkit::toolkitState.sliderThickness, 4);
  EXPECT_EQ(toolkit::toolkitState.controlFont.glyphs, graphics::DefaultFont.glyphs);
  EXPECT_EQ(toolkit::toolkitState.pollInterval, 1);
  EXPECT_EQ(toolkit::toolkitState.idleInterval, 12);
  EXPECT_EQ(toolkit::toolkitState.lastPollTick, 0);
  EXPECT_EQ(toolkit::toolkitState.lastIdleTick, 0);
}

}  // namespace
