/*
 * Checks the bevel's light and dark rings and the panel that adds a filled face, above all which
 * colour owns each corner. The width and height handed over are the distances between first and
 * last pixel, so 3 and 2 describe an inner area of 4 x 3 pixels. Rings are laid outside that area,
 * each one pixel further out. Most tests draw on a background unlike the other three colours, so
 * untouched pixels can be told from painted ones.
 */
#include "graphics/panels.h"

#include <gtest/gtest.h>

#include <map>

#include "../support/frame_compare.h"
#include "graphics_fixture.h"

namespace {

using frame_compare::FilledFrame;
using frame_compare::FramesEqual;
using frame_compare::PaintPattern;
using frame_compare::PixelAt;

constexpr uint8_t kLight = 7;
constexpr uint8_t kDark = 8;
constexpr uint8_t kFace = 1;
constexpr uint8_t kBackground = 5;

const std::map<char, uint8_t> kLegend = {{'L', kLight}, {'D', kDark}, {'F', kFace}};

class Panels : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    graphics::ClearFrame(kBackground);
  }
};

TEST_F(Panels, OneRingOutlinesTheInnerAreaAndLeavesItAlone) {
  // The inner area is x 10 to 13 and y 10 to 12, so its single ring runs from (9, 9) to (14, 13),
  // the 6 x 5 pattern below.
  graphics::DrawBevel(10, 10, 3, 2, kLight, kDark, 1);
  frame_compare::Frame expected = FilledFrame(kBackground);
  PaintPattern(expected, 9, 9,
               {"LLLLLD",
                "L....D",
                "L....D",
                "L....D",
                "LDDDDD"},
               kLegend);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(Panels, BottomLeftCornerIsLightAndTopRightDark) {
  // The inner area ends at x 50 + 20 = 70 and y 60 + 10 = 70, which puts the ring's far corner at
  // (71, 71).
  graphics::DrawBevel(50, 60, 20, 10, kLight, kDark, 1);
  EXPECT_EQ(Screen()[49 + 320 * 71], kLight);  // bottom left
  EXPECT_EQ(Screen()[71 + 320 * 59], kDark);   // top right
  EXPECT_EQ(Screen()[49 + 320 * 59], kLight);  // top left
  EXPECT_EQ(Screen()[71 + 320 * 71], kDark);   // bottom right
}

TEST_F(Panels, PanelOfTwoRingsAroundItsFace) {
  // Two rings start two pixels up and left of the face, at (8, 8), and end at (15, 14). The corner
  // rule holds in each ring, which gives the stepped diagonals at top right and bottom left.
  graphics::DrawPanel(10, 10, 3, 2, kLight, kDark, kFace, 2);
  frame_compare::Frame expected = FilledFrame(kBackground);
  PaintPattern(expected, 8, 8,
               {"LLLLLLLD",
                "LLLLLLDD",
                "LLFFFFDD",
                "LLFFFFDD",
                "LLFFFFDD",
                "LLDDDDDD",
                "LDDDDDDD"},
               kLegend);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

using PanelsInABareFrame = graphics_test::BareFrameTest;

// The same panel as above, over colour 0. The fixture's TearDown also checks that the screen
// stayed blank.
TEST_F(PanelsInABareFrame, PanelIsDrawnIntoTheFrameItIsHanded) {
  graphics::DrawPanel(Target(), 10, 10, 3, 2, kLight, kDark, kFace, 2);
  frame_compare::Frame expected = FilledFrame(0);
  PaintPattern(expected, 8, 8,
               {"LLLLLLLD",
                "LLLLLLDD",
                "LLFFFFDD",
                "LLFFFFDD",
                "LLFFFFDD",
                "LLDDDDDD",
                "LDDDDDDD"},
               kLegend);
  EXPECT_TRUE(FramesEqual(expected, Painted()));
}

// The count is signed. The smallest value, -32768, is included because negating it does not fit in
// 16 bits.
class NoRings : public Panels, public ::testing::WithParamInterface<int16_t> {};

TEST_P(NoRings, BevelDrawsNothing) {
  graphics::DrawBevel(10, 10, 3, 2, kLight, kDark, GetParam());
  EXPECT_TRUE(FramesEqual(FilledFrame(kBackground), Screen()));
}

TEST_P(NoRings, PanelStillFillsItsFace) {
  graphics::DrawPanel(10, 10, 3, 2, kLight, kDark, kFace, GetParam());
  frame_compare::Frame expected = FilledFrame(kBackground);
  // The face does not depend on the rings: it still spans x 10 to 13 and y 10 to 12.
  frame_compare::FillArea(expected, 10, 10, 13, 12, kFace);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

INSTANTIATE_TEST_SUITE_P(ZeroOrNegative, NoRings, ::testing::Values(0, -1, -32768));

TEST_F(Panels, TitlePanelCoversTheWholeFrame) {
  // The face covers x 2 to 317 and y 2 to 197; the two rings take the remaining two pixels on each
  // side, up to 0, 319 and 199.
  graphics::DrawPanel(2, 2, 315, 195, kLight, kDark, kFace, 2);
  // Gives a pixel's colour on one ring, or -1 off it. The order of the tests settles the corners:
  // the left column is asked first and includes its bottom pixel, so bottom left is light; the
  // right column comes before the top row, so top right is dark.
  auto ring = [](uint16_t x, uint16_t y, uint16_t left, uint16_t top, uint16_t right,
                 uint16_t bottom) -> int {
    if (x == left && y >= top && y <= bottom) return kLight;
    if (x == right && y >= top && y < bottom) return kDark;
    if (y == bottom && x >= left && x <= right) return kDark;
    if (y == top && x >= left && x < right) return kLight;
    return -1;
  };
  EXPECT_TRUE(frame_compare::FrameFollows(
      [&](uint16_t x, uint16_t y) -> uint8_t {
        const int outer = ring(x, y, 0, 0, 319, 199);
        if (outer >= 0) return static_cast<uint8_t>(outer);
        const int inner = ring(x, y, 1, 1, 318, 198);
        if (inner >= 0) return static_cast<uint8_t>(inner);
        return kFace;
      },
      Screen()));
  EXPECT_EQ(Screen()[0 + 320 * 199], kLight);
  EXPECT_EQ(Screen()[319 + 320 * 0], kDark);
}

}  // namespace
