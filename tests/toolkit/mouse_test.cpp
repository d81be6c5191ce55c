/*
 * Tests the mouse functions against the driver, whose events come from the script while retraces
 * pass. A press goes from the driver to the installed handler and into the event ring, from which
 * MouseDequeue takes it. The driver's horizontal unit is half a pixel, so script column 100
 * arrives as 200, while rows are unchanged.
 */
#include <gtest/gtest.h>

#include "graphics/frame.h"
#include "graphics/reset.h"
#include "platform/pc/mouse_driver.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/mouse.h"

namespace {

// Runs the machine on until the script's commands due by then have been
// delivered.
void LetRetracesPass(int count) {
  for (int i = 0; i < count; ++i) graphics::WaitRetrace();
}

// A plain function handler has no place for test data, so the count lives at file level and is set
// to 0 before use.
int foreignCalls = 0;
void ForeignHandler(uint16_t, uint16_t, uint16_t, uint16_t) { ++foreignCalls; }

TEST(Mouse, HandlerQueuesPressesInDriverUnitsAndNothingElse) {
  toolkit_test::StartHeadless("move 100 50\ndown left\nmove 120 60\nup left\ndown right\n");
  ASSERT_NE(toolkit::MouseReset(), 0);
  toolkit::MouseInstallHandler(toolkit::MouseEventHandler, toolkit::MouseEventMask);
  LetRetracesPass(2);

  uint16_t buttons = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  ASSERT_TRUE(toolkit::MouseDequeue(buttons, x, y));
  EXPECT_EQ(buttons, platform::kLeftButton);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 50);
  ASSERT_TRUE(toolkit::MouseDequeue(buttons, x, y));
  EXPECT_EQ(buttons, platform::kRightButton);
  EXPECT_EQ(x, 240);
  EXPECT_EQ(y, 60);
  EXPECT_FALSE(toolkit::MouseDequeue(buttons, x, y));
  // A failed MouseDequeue leaves buttons as the call before set it.
  EXPECT_EQ(buttons, platform::kRightButton);
}

TEST(Mouse, GetStateReportsTheLiveButtonsAndTheUnscaledPosition) {
  toolkit_test::StartHeadless("move 160 99\ndown left\n");
  toolkit::MouseReset();
  LetRetracesPass(1);
  uint16_t x = 0;
  uint16_t y = 0;
  EXPECT_EQ(toolkit::MouseGetState(x, y), platform::kLeftButton);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 99);
}

TEST(Mouse, RestoreSwapsThePreviousHandlerBack) {
  toolkit_test::StartHeadless("down left\n");
  toolkit::MouseReset();
  platform::MouseUserHandler foreign = ForeignHandler;
  uint16_t foreignMask = platform::kLeftPressed;
  // Put in first so that MouseInstallHandler has a previous handler to save and
  // MouseRestoreHandler one to put back.
  platform::MouseDriverSwapHandler(foreign, foreignMask);

  toolkit::MouseInstallHandler(toolkit::MouseEventHandler, toolkit::MouseEventMask);
  EXPECT_TRUE(toolkit::toolkitState.handlerInstalled);
  toolkit::MouseRestoreHandler();
  EXPECT_FALSE(toolkit::toolkitState.handlerInstalled);

  foreignCalls = 0;
  LetRetracesPass(1);
  EXPECT_EQ(foreignCalls, 1);
  EXPECT_TRUE(toolkit::toolkitState.eventRing.Empty());
}

TEST(Mouse, ShowPresentsTheBackFrameFirst) {
  toolkit_test::StartHeadless();
  // Static, so the segment outlives the test and takes no stack space.
  static graphics::FrameSegment back{};
  back.fill(0);
  graphics::AdoptBackFrame(back);
  graphics::graphicsState.doubleBuffered = true;
  back[320 * 10 + 10] = 5;
  EXPECT_EQ(graphics::ScreenFrame()[320 * 10 + 10], 0);
  toolkit::MouseShow();
  EXPECT_EQ(graphics::ScreenFrame()[320 * 10 + 10], 5);
  graphics::ResetGraphics();
}

}  // namespace
