/*
 * Shows a message box on a headless machine and checks where it stands, which events close it and
 * what it leaves behind. MessageBox does not return until it is dismissed, so the script supplies
 * the keys and clicks beforehand. The screen is then compared with a frame painted by the test
 * helpers. The box's control lives in toolkitState, so it can still be inspected and drawn after
 * the call.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/pc/display.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/control.h"
#include "toolkit/event_loop.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit.h"

namespace {

using frame_compare::FillArea;
using frame_compare::FramesEqual;

const platform::CountedString kMessage("Can't find Resource.QRB!");

// Starts the toolkit as the editor does, with a script that begins after
// start-up, and shows the message in colour 12.
void ShowMessage(const std::string& script) {
  toolkit_test::StartHeadless("wait 2\n" + script);
  toolkit::ToolkitStart(0, 0, false, false);
  toolkit::MessageBox(kMessage, 12);
}

// The box as the screen shows it: 24 characters from column 64, rows 97 to 105.
toolkit_test::Frame ScreenWithBox(bool pressed, uint8_t ink = 12) {
  toolkit_test::Frame frame = frame_compare::FilledFrame(0);
  const uint8_t light = pressed ? 8 : 7;
  const uint8_t dark = pressed ? 7 : 8;
  toolkit_test::PaintBevel(frame, 64, 97, 191, 8, light, dark, 2);
  FillArea(frame, 64, 97, 255, 105, 1);
  toolkit_test::PaintText(frame, "Can't find Resource.QRB!", 64, pressed ? 98 : 97, ink);
  return frame;
}

TEST(MessageBox, IsCentredOnColumn160AtRow97AndKeepsTheTextColour) {
  ShowMessage("wait 5\nkey Enter\n");
  // 24 characters of 8 pixels make 192, and 160 - 96 gives 64.
  EXPECT_EQ(toolkit::toolkitState.messageBoxControl.x, 64);
  EXPECT_EQ(toolkit::toolkitState.messageBoxControl.y, 97);
  EXPECT_EQ(toolkit::toolkitState.messageBoxControl.span, 24);
  // The message's colour 12 has given way to the default 14 again once the box is closed.
  EXPECT_EQ(toolkit::toolkitState.textColour, 14);
  EXPECT_TRUE(FramesEqual(ScreenWithBox(false), toolkit_test::Screen()));
}

struct DismissCase {
  const char* name;
  const char* script;
  // Lowest retrace count at which the box may have closed: the script's waits before the
  // dismissing event plus the 2 that ShowMessage puts in front. A click that must be ignored gives
  // 2 + 10 + 30 = 42.
  uint32_t earliestRetrace;
};

// googletest finds this by argument-dependent lookup and prints the case name in failures instead
// of raw bytes.
void PrintTo(const DismissCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxDismissTest : public ::testing::TestWithParam<DismissCase> {};

TEST_P(MessageBoxDismissTest, WaitsForAKeyOrALeftPressOnTheBox) {
  const DismissCase& c = GetParam();
  ShowMessage(c.script);
  EXPECT_GE(platform::RetraceCount(), c.earliestRetrace);
  EXPECT_EQ(toolkit::toolkitState.textColour, 14);
}

// Column 256 is the first one right of the box, which ends at 255.
INSTANTIATE_TEST_SUITE_P(
    Ways, MessageBoxDismissTest,
    ::testing::Values(DismissCase{"Enter", "wait 10\nkey Enter\n", 12},
                      DismissCase{"Letter", "wait 10\nkey n\n", 12},
                      DismissCase{"ArrowAfterItsSecondByte", "wait 10\nkey Down\n", 12},
                      DismissCase{"LeftPressOnTheBox", "wait 10\nclick left 160 100\n", 12},
                      DismissCase{"NotARightPressOnTheBox",
                                  "wait 10\nclick right 160 100\nwait 30\nkey Esc\n", 42},
                      DismissCase{"NotALeftPressElsewhere",
                                  "wait 10\nclick left 20 20\nwait 30\nkey Esc\n", 42},
                      DismissCase{"NotAPressAtTheBoxEdgeOutside",
                                  "wait 10\nclick left 256 100\nwait 30\nkey Esc\n", 42},
                      // Pressed elsewhere, then held over the box: no press on it.
                      DismissCase{"NotAButtonHeldOverTheBox",
                                  "wait 10\nmove 20 20\ndown left\nwait 5\nmove 160 100\n"
                                  "wait 30\nup left\nkey Esc\n",
                                  47}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBox, LeftPressDrawsTheBoxPressed) {
  // 64, 105 is the bottom left corner of the box, so the edges count as part of it.
  ShowMessage("wait 10\nclick left 64 105\n");
  EXPECT_EQ(toolkit::toolkitState.activeControl, &toolkit::toolkitState.messageBoxControl);
  EXPECT_TRUE(FramesEqual(ScreenWithBox(true), toolkit_test::Screen()));
}

TEST(MessageBox, LaterLoopStillDrawsTheBoxSafelyWhileItIsActive) {
  ShowMessage("wait 10\nclick left 160 100\n");
  ASSERT_EQ(toolkit::toolkitState.activeControl, &toolkit::toolkitState.messageBoxControl);
  // The first pass of the next loop draws it unpressed, in the text colour
  // of the time, from the message the box kept.
  EXPECT_EQ(toolkit::RunEventLoop(1, nullptr), 1);
  EXPECT_EQ(toolkit::toolkitState.activeControl, nullptr);
  EXPECT_TRUE(FramesEqual(ScreenWithBox(false, 14), toolkit_test::Screen()));
}

}  // namespace
