/*
 * Checks how a list of controls is searched for the one that answers a key or a mouse press.
 * HitTest takes the list head, a word of button and event bits, a key and a pointer position. It
 * follows the next links, returns the hot key of the first match or 0, and stores the control in
 * its out argument only on a hit. The fixture's Quit button is the usual target, and tests change
 * its flags, hot key or neighbours to isolate one condition. PointInRect is checked on its own.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "graphics/fonts.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/control.h"
#include "toolkit/hit_test.h"

namespace {

using toolkit::Control;
using toolkit::ControlKind;
using toolkit::EventKey;
using toolkit::EventQueued;

constexpr uint16_t kLeft = 0x0001;
constexpr uint16_t kRight = 0x0002;

struct RectCase {
  int16_t px;
  int16_t py;
  bool inside;
};

void PrintTo(const RectCase& c, std::ostream* out) { *out << "(" << c.px << ", " << c.py << ")"; }

class PointInRectTest : public ::testing::TestWithParam<RectCase> {};

// The bounds are passed as left, right, top, bottom, so the rectangle runs from (10, 30) to (20,
// 40).
TEST_P(PointInRectTest, AllFourBoundsAreInclusive) {
  const RectCase& c = GetParam();
  EXPECT_EQ(toolkit::PointInRect(c.px, c.py, 10, 20, 30, 40), c.inside);
}

// The misses lie one pixel past one side, apart from -15, which would land inside if its sign were
// lost.
INSTANTIATE_TEST_SUITE_P(Edges, PointInRectTest,
                         ::testing::Values(RectCase{10, 30, true}, RectCase{20, 40, true},
                                           RectCase{15, 35, true}, RectCase{9, 35, false},
                                           RectCase{21, 35, false}, RectCase{15, 29, false},
                                           RectCase{15, 41, false}, RectCase{-15, 35, false}));

class HitTestTest : public ::testing::Test {
 protected:
  void SetUp() override { toolkit_test::StartHeadless(); }

  // A 40 x 9 caption button at (7, 38), as the editor's Quit.
  Control quit_{.hotKey = 'Q', .span = 5, .x = 7, .y = 38,
                .flags = toolkit::LeftButton | toolkit::ClickOnly | toolkit::HotKeyActive,
                .kind = ControlKind::CaptionButton};
  Control* found_ = nullptr;
};

// The width by the size rule is one less than the columns covered: with an advance of 8 it is 5 *
// 8 - 1 = 39, and the inclusive bounds take x from 7 to 46, which is 40 columns.
TEST_F(HitTestTest, PressAtTheBottomRightCornerHitsAndOnePixelFurtherMisses) {
  platform::CountedString caption("Quit");
  quit_.data = &caption;
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | EventQueued, 0, 7 + 39, 38 + 8, found_), 'Q');
  EXPECT_EQ(found_, &quit_);
  found_ = nullptr;
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | EventQueued, 0, 7 + 40, 38 + 8, found_), 0);
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | EventQueued, 0, 7 + 39, 38 + 9, found_), 0);
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | EventQueued, 0, 7, 38, found_), 'Q');
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | EventQueued, 0, 6, 38, found_), 0);
}

// The same far corner must hit while another font is current, so the size cannot depend on the
// caller's font. The glyph pointer then shows that the caller's selection survives the call.
TEST_F(HitTestTest, SizesComeFromTheControlFontAndTheCurrentFontIsKept) {
  graphics::SelectSmallFont();
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | EventQueued, 0, 7 + 39, 38 + 8, found_), 'Q');
  EXPECT_EQ(graphics::graphicsState.currentFont.glyphs, graphics::SmallFontGlyphs.data());
}

// After a miss the out argument still holds its old pointer, so a caller must look at the returned
// code before using it.
TEST_F(HitTestTest, MissLeavesTheFoundControlAlone) {
  Control other;
  found_ = &other;
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | EventQueued, 0, 200, 200, found_), 0);
  EXPECT_EQ(found_, &other);
}

TEST_F(HitTestTest, ClickOnlyAnswersAQueuedPressButNotAHeldButton) {
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft, 0, 10, 40, found_), 0);
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | EventQueued, 0, 10, 40, found_), 'Q');
  quit_.flags &= static_cast<uint16_t>(~toolkit::ClickOnly);
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft, 0, 10, 40, found_), 'Q');
}

TEST_F(HitTestTest, OnlyTheButtonsTheControlTakesReachIt) {
  EXPECT_EQ(toolkit::HitTest(&quit_, kRight | EventQueued, 0, 10, 40, found_), 0);
  EXPECT_EQ(toolkit::HitTest(&quit_, 0x0004 | EventQueued, 0, 10, 40, found_), 0);
  // One shared button is enough: the extra right bit does not spoil the match.
  EXPECT_EQ(toolkit::HitTest(&quit_, kLeft | kRight | EventQueued, 0, 10, 40, found_), 'Q');
}

TEST_F(HitTestTest, DisabledAndHiddenControlsAnswerNeitherKeyNorMouse) {
  for (const uint16_t flag : {toolkit::Disabled, toolkit::Hidden}) {
    Control control = quit_;
    control.flags |= flag;
    EXPECT_EQ(toolkit::HitTest(&control, EventKey, 'Q', 0, 0, found_), 0);
    EXPECT_EQ(toolkit::HitTest(&control, kLeft | EventQueued, 0, 10, 40, found_), 0);
  }
}

struct KeyCase {
  uint16_t hotKey;
  uint8_t key;
  uint16_t code;
};

// The key is widened to int because a uint8_t would be streamed as a character.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << "hot key " << c.hotKey << ", key " << int{c.key};
}

// WithParamInterface adds the parameter without the second ::testing::Test base that TestWithParam
// would bring in beside HitTestTest.
class HotKeyCaseTest : public HitTestTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HotKeyCaseTest, UpperCaseHotKeysAnswerBothCasesAndLowerCaseOnlyItself) {
  const KeyCase& c = GetParam();
  quit_.hotKey = c.hotKey;
  // A match returns the control's hot key, not the key pressed, so 'q' gives 'Q'. The point (300,
  // 190) lies outside the button, leaving the key alone to decide.
  EXPECT_EQ(toolkit::HitTest(&quit_, EventKey, c.key, 300, 190, found_), c.code);
}

// '{' is 123 and '[' is 91, 32 apart just as 'q' and 'Q' are, so folding case by a bare
// subtraction would wrongly match them.
INSTANTIATE_TEST_SUITE_P(Keys, HotKeyCaseTest,
                         ::testing::Values(KeyCase{'Q', 'Q', 'Q'}, KeyCase{'Q', 'q', 'Q'},
                                           KeyCase{'q', 'q', 'q'}, KeyCase{'q', 'Q', 0},
                                           KeyCase{'+', '+', '+'}, KeyCase{'7', '7', '7'},
                                           KeyCase{'Q', 'x', 0}, KeyCase{'A', 'a', 'A'},
                                           KeyCase{'Z', 'z', 'Z'},
                                           // Only a to z change case: '{' is not '['.
                                           KeyCase{'[', '{', 0}, KeyCase{'@', '`', 0},
                                           KeyCase{72, 72, 72}));

TEST_F(HitTestTest, HotKeyNeedsHotKeyActive) {
  quit_.flags &= static_cast<uint16_t>(~toolkit::HotKeyActive);
  EXPECT_EQ(toolkit::HitTest(&quit_, EventKey, 'Q', 0, 0, found_), 0);
}

TEST_F(HitTestTest, EarlierControlWinsWhetherTheLaterMatchesByKeyOrMouse) {
  Control earlier{.next = &quit_, .hotKey = 252, .span = 100, .limit = 100, .x = 0, .y = 0,
                  .flags = toolkit::LeftButton, .kind = ControlKind::Custom};
  // The point (10, 40) lies inside both controls, so list order alone decides.
  EXPECT_EQ(toolkit::HitTest(&earlier, kLeft | EventQueued, 0, 10, 40, found_), 252);
  EXPECT_EQ(found_, &earlier);

  // The key matches the later Quit, but the held button over the earlier
  // control finds that one first.
  EXPECT_EQ(toolkit::HitTest(&earlier, kLeft | EventKey, 'q', 10, 40, found_), 252);

  // A control that does not take the pressed button is passed over, and the search goes on to
  // Quit.
  earlier.flags = toolkit::RightButton;
  EXPECT_EQ(toolkit::HitTest(&earlier, kLeft | EventQueued, 0, 10, 40, found_), 'Q');
  EXPECT_EQ(found_, &quit_);
}

// The first control that matches decides, and one without a hot key counts
// as nothing found: the later Quit is not looked at, and the out argument
// stays as it was.
TEST_F(HitTestTest, FirstMatchWithoutAHotKeyFindsNothing) {
  Control earlier{.next = &quit_, .hotKey = 0, .span = 100, .limit = 100, .x = 0, .y = 0,
                  .flags = toolkit::LeftButton, .kind = ControlKind::Custom};
  Control other;
  found_ = &other;
  EXPECT_EQ(toolkit::HitTest(&earlier, kLeft | EventQueued, 0, 10, 40, found_), 0);
  EXPECT_EQ(found_, &other);
}

TEST_F(HitTestTest, EmptyListFindsNothing) {
  EXPECT_EQ(toolkit::HitTest(nullptr, EventKey, 'Q', 0, 0, found_), 0);
  EXPECT_EQ(found_, nullptr);
}

}  // namespace
