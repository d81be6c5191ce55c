/*
 * Checks how activating a control changes its own value, the variable or control behind its
 * target, and in some cases the screen. The tests build their controls as locals, call
 * ActivateControl with a pointer position, then read back the control and whatever its target
 * names. Several variables start at a value no activation should give, such as 999, so that a
 * missing store shows. Here only sliders and custom controls depend on the position; the other
 * tests pass arbitrary coordinates.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "graphics/frame.h"
#include "tests/toolkit/toolkit_test_support.h"
#include "toolkit/activation.h"
#include "toolkit/control.h"
#include "toolkit/control_drawing.h"

namespace {

using toolkit::Control;
using toolkit::ControlKind;

// A cleared frame is needed even though most checks are on values, because activation can redraw a
// control and some tests compare whole frames.
class ActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit_test::StartHeadless();
    graphics::ClearFrame(0);
  }
};

// The number in after is expected in both the control and its variable. Without ActOnTarget the
// icon steps itself, so the test joins both flag words on one control.
struct StepCase {
  const char* name;
  uint16_t flags;        // on the stepping control
  uint16_t targetFlags;  // on the stepped one
  uint16_t value;
  uint16_t limit;
  uint16_t after;
};

// googletest finds PrintTo by argument-dependent lookup and prints the name in place of raw bytes,
// so it must stay in the namespace of StepCase.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class IconStepTest : public ActivationTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(IconStepTest, StepsTheValueAndStoresIt) {
  const StepCase& c = GetParam();
  uint16_t variable = 999;
  Control icon{.target = &variable, .value = c.value, .limit = c.limit,
               .flags = static_cast<uint16_t>(c.flags | c.targetFlags), .kind = ControlKind::Icon};
  toolkit::ActivateControl(icon, 0, 0);
  EXPECT_EQ(icon.value, c.after);
  EXPECT_EQ(variable, c.after);
}

// The range includes its limit: with 5, Cycle takes 5 up to 0 and 0 down to 5. The names become
// parts of test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, IconStepTest,
    ::testing::Values(StepCase{"UpBelowLimit", toolkit::StepUp, 0, 3, 5, 4},
                      StepCase{"UpAtLimitStays", toolkit::StepUp, 0, 5, 5, 5},
                      StepCase{"UpAtLimitCycles", toolkit::StepUp, toolkit::Cycle, 5, 5, 0},
                      StepCase{"DownAboveZero", toolkit::StepDown, 0, 3, 5, 2},
                      StepCase{"DownAtZeroStays", toolkit::StepDown, 0, 0, 5, 0},
                      StepCase{"DownAtZeroCycles", toolkit::StepDown, toolkit::Cycle, 0, 5, 5},
                      StepCase{"NoStepStoresValue", 0, 0, 4, 8, 4},
                      // Both steps: up from the limit wraps to 0, then down wraps back.
                      StepCase{"UpAndDown", toolkit::StepUp | toolkit::StepDown, toolkit::Cycle,
                               5, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// With no step flag the value is stored as it stands, here through a pointer to a signed variable
// where the step cases use an unsigned one.
TEST_F(ActivationTest, ToolButtonStoresItsNumberInASignedOrUnsignedVariable) {
  int16_t picture = -1;
  Control button{.target = &picture, .value = 7, .kind = ControlKind::Icon};
  toolkit::ActivateControl(button, 0, 0);
  EXPECT_EQ(picture, 7);
}

// ActOnTarget passes the step from previous to slider, and Cycle on the slider, not on the icon,
// decides the wrap from 0 to its limit of 150. The result goes on through slider.target into
// currentPicture, while previous keeps its value of 1.
TEST_F(ActivationTest, StepDownActingOnACyclingTargetWrapsItStoresItAndRedrawsIt) {
  int16_t currentPicture = 0;
  toolkit::toolkitState.sliderThickness = 8;
  Control slider{.target = &currentPicture, .value = 0, .span = 150, .limit = 150, .x = 305,
                 .y = 25, .flags = toolkit::LeftButton | toolkit::Cycle,
                 .kind = ControlKind::VSlider};
  Control previous{.target = &slider, .hotKey = '-', .value = 1, .x = 305, .y = 12,
                   .flags = toolkit::StepDown | toolkit::ActOnTarget, .kind = ControlKind::Icon};
  toolkit::ActivateControl(previous, 0, 0);

  EXPECT_EQ(slider.value, 150);
  EXPECT_EQ(currentPicture, 150);
  EXPECT_EQ(previous.value, 1);
  // The screen must be captured before the frame is cleared. Equality with the slider drawn alone
  // shows that the activation drew its new state and nothing else, so the icon at row 12 was not
  // redrawn.
  const toolkit_test::Frame redrawn = toolkit_test::Screen();
  graphics::ClearFrame(0);
  toolkit::DrawControl(&slider, false);
  EXPECT_TRUE(frame_compare::FramesEqual(toolkit_test::Screen(), redrawn));
  // The thumb at the bottom: 150 x 150 / 150 rows below the top.
  EXPECT_EQ(redrawn[305 + 320 * 175], toolkit::toolkitState.textColour);
}

TEST_F(ActivationTest, StepUpActingOnATargetWithoutCycleStopsAtItsLimit) {
  int16_t currentPicture = 150;
  Control slider{.target = &currentPicture, .value = 150, .span = 150, .limit = 150,
                 .kind = ControlKind::VSlider};
  Control next{.target = &slider, .flags = toolkit::StepUp | toolkit::ActOnTarget,
               .kind = ControlKind::Icon};
  toolkit::ActivateControl(next, 0, 0);
  EXPECT_EQ(slider.value, 150);
  EXPECT_EQ(currentPicture, 150);
}

TEST_F(ActivationTest, IconToggleActivatedTwiceStoresOneThenZeroAndEndsWithItsFace) {
  bool on = false;
  // The low byte of span is the on-colour, 0x0C, and bit 0x100 is the on state. Turning off clears
  // just that bit, so the colour survives and the last frame can equal the first.
  Control toggle{.target = &on, .span = 0x00C, .x = 10, .y = 10, .kind = ControlKind::IconToggle};
  toolkit::DrawControl(&toggle, false);
  const toolkit_test::Frame before = toolkit_test::Screen();

  toolkit::ActivateControl(toggle, 0, 0);
  EXPECT_TRUE(on);
  EXPECT_EQ(toggle.span, 0x10C);
  toolkit::ActivateControl(toggle, 0, 0);
  EXPECT_FALSE(on);
  EXPECT_EQ(toggle.span, 0x00C);

  toolkit::DrawControl(&toggle, false);
  EXPECT_TRUE(frame_compare::FramesEqual(before, toolkit_test::Screen()));
}

// An on-colour of 0 leaves the on-bit alone in span: still on.
TEST_F(ActivationTest, IconToggleWithOnColourZeroTurnsOn) {
  bool on = false;
  Control toggle{.target = &on, .span = 0x000, .kind = ControlKind::IconToggle};
  toolkit::ActivateControl(toggle, 0, 0);
  EXPECT_TRUE(on);
  EXPECT_EQ(toggle.span, 0x100);
}

TEST_F(ActivationTest, IconToggleActingOnATargetStepsItAndFlipsOnlyItself) {
  // This control has no variable behind it, so the step shows in its value alone, 2 to 3.
  Control stepped{.value = 2, .limit = 4, .kind = ControlKind::Icon};
  Control toggle{.target = &stepped, .span = 0x00C,
                 .flags = toolkit::StepUp | toolkit::ActOnTarget, .kind = ControlKind::IconToggle};
  toolkit::ActivateControl(toggle, 0, 0);
  EXPECT_EQ(stepped.value, 3);
  EXPECT_EQ(toggle.span, 0x10C);
}

// Cycle alone makes a caption button advance, without StepUp. A limit of 1 means two captions, so
// the second activation returns to 0.
TEST_F(ActivationTest, CyclingCaptionMovesToTheNextCaptionAndWraps) {
  uint16_t index = 99;
  Control type{.target = &index, .value = 0, .limit = 1, .flags = toolkit::Cycle,
               .kind = ControlKind::CaptionButton};
  toolkit::ActivateControl(type, 0, 0);
  EXPECT_EQ(type.value, 1);
  EXPECT_EQ(index, 1);
  toolkit::ActivateControl(type, 0, 0);
  EXPECT_EQ(type.value, 0);
  EXPECT_EQ(index, 0);
}

// Without Cycle the value is not even stored: index keeps 99, whereas an icon without step flags
// does write its value.
TEST_F(ActivationTest, PlainCaptionChangesNothing) {
  uint16_t index = 99;
  Control save{.target = &index, .value = 0, .limit = 3, .kind = ControlKind::CaptionButton};
  toolkit::ActivateControl(save, 0, 0);
  EXPECT_EQ(save.value, 0);
  EXPECT_EQ(index, 99);
}

// The coordinate across the slider's direction has no influence, so the cases leave it at 0.
struct SliderCase {
  ControlKind kind;
  uint16_t x;
  uint16_t y;
  uint16_t value;
};

void PrintTo(const SliderCase& c, std::ostream* out) {
  *out << (c.kind == ControlKind::HSlider ? "HSlider" : "VSlider") << " at (" << c.x << ", " << c.y
       << ")";
}

class SliderActivationTest : public ActivationTest,
                             public ::testing::WithParamInterface<SliderCase> {};

// A 63-step slider over a 63-pixel track at (15, 125), or a 150-step one over 100 pixels.
TEST_P(SliderActivationTest, ValueIsTheOffsetScaledAndRoundedHalfUp) {
  const SliderCase& c = GetParam();
  uint16_t level = 999;
  // The value is (offset x limit + span / 2) / span in whole numbers, the offset being taken from
  // x for an HSlider and from y for a VSlider. At y = 225 that is (100 x 150 + 50) / 100 = 150.
  Control slider{.target = &level, .span = 100, .limit = 150, .x = 15, .y = 125, .kind = c.kind};
  toolkit::ActivateControl(slider, c.x, c.y);
  EXPECT_EQ(slider.value, c.value);
  EXPECT_EQ(level, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, SliderActivationTest,
    ::testing::Values(SliderCase{ControlKind::VSlider, 0, 125, 0},
                      SliderCase{ControlKind::VSlider, 0, 225, 150},
                      // 1 x 150 + 50 = 200, / 100 = 2: 1.5 rounds up.
                      SliderCase{ControlKind::VSlider, 0, 126, 2},
                      // 33 x 150 + 50 = 5000, / 100 = 50.
                      SliderCase{ControlKind::VSlider, 0, 158, 50},
                      SliderCase{ControlKind::HSlider, 115, 0, 150},
                      SliderCase{ControlKind::HSlider, 16, 0, 2},
                      // Above the track: -1 is 65,535, x 150 = 65,386 in 16 bits; + 50 = 65,436.
                      SliderCase{ControlKind::VSlider, 0, 124, 654}));

// An empty target is replaced by the pointer in data and stays so, which is why the variant is
// checked too. The value is (30 x 63 + 31) / 63 = 30.
TEST_F(ActivationTest, SliderWithoutTargetWritesItsDataFromThenOn) {
  uint16_t fallback = 0;
  Control slider{.data = &fallback, .span = 63, .limit = 63, .x = 0, .y = 0,
                 .kind = ControlKind::HSlider};
  toolkit::ActivateControl(slider, 30, 0);
  EXPECT_EQ(fallback, 30);
  ASSERT_TRUE(std::holds_alternative<uint16_t*>(slider.target));
  EXPECT_EQ(std::get<uint16_t*>(slider.target), &fallback);
}

struct PointerCall {
  uint16_t x, y, relX, relY;
  Control* control;
};
// The handler has no context argument, so it records into these variables; a test must set calls
// to 0 before counting.
PointerCall lastCall{};
int calls = 0;
void RecordPointer(uint16_t x, uint16_t y, uint16_t relX, uint16_t relY, Control* control) {
  lastCall = {x, y, relX, relY, control};
  ++calls;
}

TEST_F(ActivationTest, CustomControlCallsItsPointerHandlerWithAbsoluteAndRelativePositions) {
  // The pointer handler comes first and the draw handler second. With a pointer handler present
  // the report stays untouched, hence the null report.control below.
  const toolkit::CustomHandlers handlers{RecordPointer, nullptr};
  toolkit::PointerReport report;
  Control canvas{.data = &handlers, .target = &report, .x = 72, .y = 8,
                 .kind = ControlKind::Custom};
  calls = 0;
  toolkit::ActivateControl(canvas, 100, 50);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastCall.x, 100);
  EXPECT_EQ(lastCall.y, 50);
  EXPECT_EQ(lastCall.relX, 28);
  EXPECT_EQ(lastCall.relY, 42);
  EXPECT_EQ(lastCall.control, &canvas);
  EXPECT_EQ(report.control, nullptr);
}

TEST_F(ActivationTest, CustomControlWithoutPointerHandlerFillsItsReport) {
  const toolkit::CustomHandlers drawOnly{nullptr, nullptr};
  toolkit::PointerReport report;
  Control area{.data = &drawOnly, .target = &report, .x = 72, .y = 8, .kind = ControlKind::Custom};
  // Left of the control the relative position wraps in 16 bits: 70 - 72 = -2 becomes 65,534.
  toolkit::ActivateControl(area, 70, 9);
  EXPECT_EQ(report.x, 70);
  EXPECT_EQ(report.y, 9);
  EXPECT_EQ(report.relX, 65534);
  EXPECT_EQ(report.relY, 1);
  EXPECT_EQ(report.control, &area);

  // Having no data at all works like having a null pointer handler. The report is reused, so its
  // control must change from area to bare.
  Control bare{.target = &report, .x = 0, .y = 0, .kind = ControlKind::Custom};
  toolkit::ActivateControl(bare, 5, 6);
  EXPECT_EQ(report.control, &bare);
}

TEST_F(ActivationTest, UnknownKindDoesNothing) {
  uint16_t variable = 3;
  // The value differs from the variable, so even a plain store would show, as 9 over the 3.
  Control odd{.target = &variable, .value = 9, .flags = toolkit::StepUp,
              .kind = static_cast<ControlKind>(8)};
  toolkit::ActivateControl(odd, 1, 1);
  EXPECT_EQ(odd.value, 9);
  EXPECT_EQ(variable, 3);
}

}  // namespace
