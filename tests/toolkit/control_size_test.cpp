/*
 * Checks the width and height that ControlSize writes through its two reference arguments. A
 * parameterised fixture sets the current font and slider thickness in shared state, and a table
 * gives each kind's span, limit and expected size. Two plain tests cover inputs for which nothing
 * is written.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "graphics/fonts.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/control.h"
#include "toolkit/control_drawing.h"

namespace {

using toolkit::Control;
using toolkit::ControlKind;

struct SizeCase {
  const char* name;
  ControlKind kind;
  uint16_t span;
  uint16_t limit;
  uint16_t w;
  uint16_t h;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the row's raw
// bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class ControlSizeTest : public ::testing::TestWithParam<SizeCase> {
 protected:
  void SetUp() override {
    toolkit_test::StartHeadless();
    // A font unlike the default one, so advance and height cannot be confused.
    graphics::graphicsState.currentFont.advance = 6;
    graphics::graphicsState.currentFont.height = 5;
    toolkit::toolkitState.sliderThickness = 4;
  }
};

TEST_P(ControlSizeTest, FollowsTheSizeRule) {
  const SizeCase& c = GetParam();
  const Control control{.span = c.span, .limit = c.limit, .kind = c.kind};
  // No row expects 999, so a call that wrote nothing would fail both checks.
  uint16_t w = 999;
  uint16_t h = 999;
  toolkit::ControlSize(&control, w, h);
  EXPECT_EQ(w, c.w);
  EXPECT_EQ(h, c.h);
}

// Text widths are span * advance - 1: the TextField gives 5 * 6 - 1 = 29. Row names become test
// name suffixes, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlSizeTest,
    ::testing::Values(SizeCase{"Icon", ControlKind::Icon, 40, 3, 6, 5},
                      SizeCase{"IconToggle", ControlKind::IconToggle, 0x10C, 1, 6, 5},
                      SizeCase{"TextField", ControlKind::TextField, 5, 0, 29, 5},
                      SizeCase{"CaptionButton", ControlKind::CaptionButton, 1, 7, 5, 5},
                      SizeCase{"HSlider", ControlKind::HSlider, 150, 150, 150, 4},
                      SizeCase{"VSlider", ControlKind::VSlider, 63, 63, 4, 63},
                      SizeCase{"Custom", ControlKind::Custom, 223, 185, 223, 185},
                      // A span of 0 wraps the width to 65,535 in 16 bits.
                      SizeCase{"EmptyCaption", ControlKind::CaptionButton, 0, 0, 65535, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlSize, NullControlLeavesTheResults) {
  toolkit_test::StartHeadless();
  uint16_t w = 17;
  uint16_t h = 23;
  toolkit::ControlSize(nullptr, w, h);
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 23);
}

TEST(ControlSize, UnknownKindLeavesTheResults) {
  toolkit_test::StartHeadless();
  // The cast yields a kind that no size rule handles, so both preset results must survive.
  const Control control{.span = 10, .limit = 10, .kind = static_cast<ControlKind>(7)};
  uint16_t w = 17;
  uint16_t h = 23;
  toolkit::ControlSize(&control, w, h);
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 23);
}

}  // namespace
