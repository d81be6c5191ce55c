/*
 * Checks what DrawControl and DrawControlList put on the screen, pixel by pixel. A test usually
 * paints the expected picture into expected_ with the frame helpers, draws the control onto a
 * frame cleared to the same colour 0, and compares the two whole, so stray pixels fail it as well
 * as missing ones. The expected painting goes bevel, face, content, because later paint covers
 * earlier. FillArea takes inclusive corners, while PaintBevel takes a corner and an extent, so an
 * extent of 8 matches nine pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "graphics/fonts.h"
#include "graphics/frame.h"
#include "graphics/mono_bitmap.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/control.h"
#include "toolkit/control_drawing.h"

namespace {

using frame_compare::FillArea;
using frame_compare::FramesEqual;
using toolkit::Control;
using toolkit::ControlKind;
using toolkit_test::Frame;
using toolkit_test::PaintBevel;
using toolkit_test::PaintText;

// The tests set no colours of their own, so these must agree with the ones the toolkit draws with
// after StartHeadless.
constexpr uint8_t kLight = 7;
constexpr uint8_t kDark = 8;
constexpr uint8_t kFace = 1;
constexpr uint8_t kInk = 14;

// A plus and a minus, five rows of one byte each.
constexpr std::array<uint8_t, 10> kPlusMinus = {0x08, 0x08, 0x3E, 0x08, 0x08,
                                                0x00, 0x00, 0x3E, 0x00, 0x00};
// The frame for value n starts at byte n x 5, so an icon with value 0 shows the plus and one with
// value 1 the minus.
const graphics::MonoBitmap kStepBitmap{1, 5, kPlusMinus.data()};

class ControlDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit_test::StartHeadless();
    graphics::ClearFrame(0);
  }

  // Starts equal to the cleared screen, so a test that paints nothing into it asserts that nothing
  // was drawn. googletest makes a new fixture for each test, so no painting carries over.
  Frame expected_ = frame_compare::FilledFrame(0);
};

TEST_F(ControlDrawingTest, HiddenControlDrawsNothingAndKeepsTheFont) {
  platform::CountedString caption("Quit");
  Control control{.data = &caption, .span = 5, .x = 20, .y = 30, .flags = toolkit::Hidden,
                  .kind = ControlKind::CaptionButton};
  // Selected beforehand so that the last check can tell whether drawing changed the caller's font.
  graphics::SelectSmallFont();
  toolkit::DrawControl(&control, true);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
  EXPECT_EQ(graphics::graphicsState.currentFont.glyphs, graphics::SmallFontGlyphs.data());
}

TEST_F(ControlDrawingTest, NullControlDrawsNothing) {
  toolkit::DrawControl(nullptr, false);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, QuitButtonWithSpanFiveCoversFortyByNineAndCentresItsText) {
  platform::CountedString caption("Quit");
  Control control{.data = &caption, .span = 5, .x = 20, .y = 30,
                  .kind = ControlKind::CaptionButton};
  graphics::SelectSmallFont();
  toolkit::DrawControl(&control, false);

  // Five characters of 8 pixels give columns 20 to 59. The text takes 32 of those 40 pixels and so
  // begins (39 - 32 + 1) / 2 = 4 pixels in, at 24.
  PaintBevel(expected_, 20, 30, 39, 8, kLight, kDark, 2);
  FillArea(expected_, 20, 30, 59, 38, kFace);
  PaintText(expected_, "Quit", 24, 30, kInk);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
  EXPECT_EQ(graphics::graphicsState.currentFont.glyphs, graphics::SmallFontGlyphs.data());
}

TEST_F(ControlDrawingTest, CaptionLongerThanSpanShowsItsFirstCharactersOnly) {
  platform::CountedString caption("Quitting");
  // A span of 4 gives 32 pixels, which four characters fill exactly, so the text starts at the
  // left edge. The cut is made in the drawing alone: the string must still read in full
  // afterwards.
  Control control{.data = &caption, .span = 4, .x = 100, .y = 100, .flags = toolkit::NoBevel,
                  .kind = ControlKind::CaptionButton};
  toolkit::DrawControl(&control, false);

  FillArea(expected_, 100, 100, 131, 108, kFace);
  PaintText(expected_, "Quit", 100, 100, kInk);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
  EXPECT_EQ(caption.View(), "Quitting");
}

TEST_F(ControlDrawingTest, CyclingCaptionShowsTheNodeAtItsValue) {
  // With Cycle, data is the head of a linked list and value counts the links to follow: 0 shows
  // Norm, 1 shows Over. The second node is defined first because the head points to it.
  const toolkit::CaptionNode over{nullptr, platform::CountedString("Over")};
  const toolkit::CaptionNode norm{&over, platform::CountedString("Norm")};
  Control control{.data = &norm, .value = 1, .span = 5, .limit = 1, .x = 7, .y = 52,
                  .flags = toolkit::Cycle | toolkit::NoBevel, .kind = ControlKind::CaptionButton};
  toolkit::DrawControl(&control, false);

  FillArea(expected_, 7, 52, 46, 60, kFace);
  PaintText(expected_, "Over", 11, 52, kInk);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, DisabledControlInksInTheDarkColour) {
  platform::CountedString caption("Off");
  // NoBevel and NoFill leave just the glyphs, so the ink colour is what decides this comparison.
  Control control{.data = &caption, .span = 3, .x = 0, .y = 0,
                  .flags = toolkit::Disabled | toolkit::NoBevel | toolkit::NoFill,
                  .kind = ControlKind::CaptionButton};
  toolkit::DrawControl(&control, false);

  PaintText(expected_, "Off", 0, 0, kDark);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

// rings is the bevel width left once the flags have been applied to bevelWidth.
struct BevelCase {
  const char* name;
  int16_t bevelWidth;
  uint16_t flags;
  int rings;
};

void PrintTo(const BevelCase& c, std::ostream* out) { *out << c.name; }

class BevelWidthTest : public ControlDrawingTest,
                       public ::testing::WithParamInterface<BevelCase> {};

// A Custom control without data draws only the bevel and face its flags ask for.
TEST_P(BevelWidthTest, DrawsTheRingsItsFlagsAskFor) {
  const BevelCase& c = GetParam();
  toolkit::toolkitState.bevelWidth = c.bevelWidth;
  Control control{.span = 20, .limit = 10, .x = 50, .y = 60, .flags = c.flags,
                  .kind = ControlKind::Custom};
  toolkit::DrawControl(&control, false);

  // The face painted next covers the control's whole rectangle, so the rings that remain visible
  // lie outside it. For a Custom control span and limit are the extents: 20 and 10 cover 21 by 11
  // pixels.
  PaintBevel(expected_, 50, 60, 20, 10, kLight, kDark, c.rings);
  FillArea(expected_, 50, 60, 70, 70, kFace);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

// BevelPlus adds a ring and BevelMinus takes one away, so both together cancel out. The width
// stops at 0, as 0 - 1 still draws no ring, and NoBevel wins over BevelPlus.
INSTANTIATE_TEST_SUITE_P(
    Widths, BevelWidthTest,
    ::testing::Values(BevelCase{"Plain", 2, 0, 2}, BevelCase{"Plus", 2, toolkit::BevelPlus, 3},
                      BevelCase{"MinusOfOne", 1, toolkit::BevelMinus, 0},
                      BevelCase{"MinusOfTwo", 2, toolkit::BevelMinus, 1},
                      BevelCase{"MinusOfZero", 0, toolkit::BevelMinus, 0},
                      BevelCase{"PlusAndMinus", 2, toolkit::BevelPlus | toolkit::BevelMinus, 2},
                      BevelCase{"NoBevel", 2, toolkit::NoBevel | toolkit::BevelPlus, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlDrawingTest, IconToggleFaceIsItsOnColourOnlyWhenOn) {
  Control on{.span = 0x10C, .x = 10, .y = 10, .flags = toolkit::NoBevel,
             .kind = ControlKind::IconToggle};
  // Same on-colour as the first toggle but without bit 0x100, so the ordinary face colour shows
  // and the 12 stays unused.
  Control off{.span = 0x00C, .x = 30, .y = 10, .flags = toolkit::NoBevel,
              .kind = ControlKind::IconToggle};
  // On with colour 0: the on-bit alone.
  Control onInBlack{.span = 0x100, .x = 50, .y = 10, .flags = toolkit::NoBevel,
                    .kind = ControlKind::IconToggle};
  toolkit::DrawControl(&on, false);
  toolkit::DrawControl(&off, false);
  toolkit::DrawControl(&onInBlack, false);

  FillArea(expected_, 10, 10, 18, 18, 12);
  FillArea(expected_, 30, 10, 38, 18, kFace);
  FillArea(expected_, 50, 10, 58, 18, 0);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, IconDrawsItsFrameCentredVerticallyAtItsLeftEdge) {
  // An icon sets neither span nor limit; its extent is 8 by 8, so the face covers nine pixels each
  // way.
  Control control{.data = &kStepBitmap, .value = 0, .x = 305, .y = 180,
                  .kind = ControlKind::Icon};
  toolkit::DrawControl(&control, false);

  PaintBevel(expected_, 305, 180, 8, 8, kLight, kDark, 2);
  FillArea(expected_, 305, 180, 313, 188, kFace);
  // (8 - 5 + 1) / 2 = 2 rows down: the plus spans rows 182 to 186.
  frame_compare::PaintPattern(expected_, 305, 182,
                              {"....#...", "....#...", "..#####.", "....#...", "....#..."},
                              {{'#', kInk}});
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, PressedLookSwapsTheBevelAndShiftsTheContentDown) {
  Control control{.data = &kStepBitmap, .value = 1, .x = 305, .y = 12,
                  .flags = toolkit::ShowsPressed, .kind = ControlKind::Icon};
  toolkit::DrawControl(&control, true);

  PaintBevel(expected_, 305, 12, 8, 8, kDark, kLight, 2);
  FillArea(expected_, 305, 12, 313, 20, kFace);
  // Row 17 is 12 for the control, 2 for centring, 1 for the pressed shift and 2 for the minus,
  // whose one inked row is its third. The byte 0x3E sets pixels 2 to 6, hence columns 307 to 311.
  FillArea(expected_, 307, 12 + 2 + 1 + 2, 311, 12 + 2 + 1 + 2, kInk);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

// Records what the draw handler was given.
std::vector<bool> pressedSeen;
// The draw handler has no context argument, so it appends to a shared list, which a test must
// clear before use.
void RecordPressed(Control* /*control*/, bool pressed) { pressedSeen.push_back(pressed); }
const toolkit::CustomHandlers kRecordingHandlers{nullptr, RecordPressed};

TEST_F(ControlDrawingTest, PressedWithoutShowsPressedDrawsLikeUnpressed) {
  pressedSeen.clear();
  // The handler sees the pressed state after ShowsPressed has been applied: the first two draws,
  // without the flag, both report false, and only the third reports true.
  Control plain{.data = &kRecordingHandlers, .span = 12, .limit = 6, .x = 40, .y = 40,
                .kind = ControlKind::Custom};
  toolkit::DrawControl(&plain, false);
  const Frame unpressed = toolkit_test::Screen();
  // Without this the second draw would land on the first, and parts it failed to draw would go
  // unnoticed.
  graphics::ClearFrame(0);
  toolkit::DrawControl(&plain, true);
  EXPECT_TRUE(FramesEqual(unpressed, toolkit_test::Screen()));

  plain.flags = toolkit::ShowsPressed;
  toolkit::DrawControl(&plain, true);
  EXPECT_EQ(pressedSeen, (std::vector<bool>{false, false, true}));
}

TEST_F(ControlDrawingTest, VSliderDrawsItsTrackAndAThumbAtValueTimesSpanOverLimit) {
  toolkit::toolkitState.sliderThickness = 8;
  Control slider{.value = 75, .span = 150, .limit = 150, .x = 305, .y = 25,
                 .kind = ControlKind::VSlider};
  toolkit::DrawControl(&slider, false);

  // With a thickness of 8 the track runs down the middle, at 305 + 4 = 309, and the thumb crosses
  // the full width. It lies 75 x 150 / 150 = 75 rows below the top, at row 100.
  PaintBevel(expected_, 305, 25, 8, 150, kLight, kDark, 2);
  FillArea(expected_, 305, 25, 313, 175, kFace);
  FillArea(expected_, 309, 25, 309, 175, kInk);
  FillArea(expected_, 305, 100, 313, 100, kInk);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, HSliderThumbUsesTheSixteenBitProduct) {
  // 400 x 200 = 80,000 is 14,464 in 16 bits; / 200 puts the thumb at 72.
  Control slider{.value = 400, .span = 200, .limit = 200, .x = 10, .y = 50,
                 .flags = toolkit::NoBevel | toolkit::NoFill, .kind = ControlKind::HSlider};
  toolkit::DrawControl(&slider, false);

  // The thumb's column is 10 + 72 = 82. sliderThickness is not set here, so rows 50 to 54, with
  // the track at 52, rest on a thickness of 4 from the start state.
  FillArea(expected_, 10, 52, 210, 52, kInk);
  FillArea(expected_, 82, 50, 82, 54, kInk);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, TextFieldCursorBlockLiesUnderTheGlyphOfItsCell) {
  platform::CountedString text("abcde");
  Control field{.data = &text, .value = 3, .span = 5, .x = 40, .y = 60,
                .flags = toolkit::NoBevel, .kind = ControlKind::TextField};
  toolkit::DrawControl(&field, false);

  FillArea(expected_, 40, 60, 79, 68, kFace);
  // The cursor cell counts from 1: value 3 is the third cell, at 40 + 2 x 8 = 56. The block goes
  // over the face but before the text, so the glyph stays readable on it.
  FillArea(expected_, 56, 60, 63, 68, kDark);
  PaintText(expected_, "abcde", 40, 60, kInk);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, ShortTextIsCentredInItsField) {
  platform::CountedString text("ab");
  // The value is left at its default, and no cursor block is expected.
  Control field{.data = &text, .span = 5, .x = 40, .y = 60,
                .flags = toolkit::NoBevel | toolkit::NoFill, .kind = ControlKind::TextField};
  toolkit::DrawControl(&field, false);

  // (39 - 16 + 1) / 2 = 12 pixels in.
  PaintText(expected_, "ab", 52, 60, kInk);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, ListDrawsLaterOverEarlierAndTheActiveControlPressed) {
  // Its rectangle lies within that of the first control, so drawing the list in the wrong order
  // would cover it.
  Control second{.span = 10, .limit = 10, .x = 25, .y = 25, .flags = toolkit::ShowsPressed,
                 .kind = ControlKind::Custom};
  Control first{.next = &second, .span = 20, .limit = 20, .x = 20, .y = 20,
                .kind = ControlKind::Custom};
  // Being active is not enough for the pressed look; this control also carries ShowsPressed, which
  // swaps its light and dark edges.
  toolkit::toolkitState.activeControl = &second;
  toolkit::DrawControlList(&first);

  PaintBevel(expected_, 20, 20, 20, 20, kLight, kDark, 2);
  FillArea(expected_, 20, 20, 40, 40, kFace);
  PaintBevel(expected_, 25, 25, 10, 10, kDark, kLight, 2);
  FillArea(expected_, 25, 25, 35, 35, kFace);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

TEST_F(ControlDrawingTest, UnknownKindDrawsNothing) {
  // No flag turns off the bevel or face, so the empty frame shows that an unknown kind is left out
  // before either is drawn.
  Control control{.span = 10, .limit = 10, .x = 20, .y = 20, .kind = static_cast<ControlKind>(9)};
  toolkit::DrawControl(&control, false);
  EXPECT_TRUE(FramesEqual(expected_, toolkit_test::Screen()));
}

}  // namespace
