// The XOR outline of the rectangle selection in a bare frame: its sides,
// its blocks and runs, and its wrap at the segment's end.
#include "editor/painting/xor_outline.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/editor/painting/painting_canvas.h"

namespace {

using frame_compare::FillArea;
using frame_compare::FramesEqual;
using painting_test::CanvasFrame;
using painting_test::Frame;
using painting_test::PlainCanvas;
using painting_test::StepPattern;

// The frame tests lay a known picture, draw over it and compare the whole result with an expected
// copy, so a stray pixel fails too. The wrap test compares raw segment bytes instead.
class XorOutlineTest : public painting_test::BareFrameTest {};

// The outline is built of 2 x 2 blocks: here block columns 0 to 3 from x = 100 and block rows 0 to
// 2 from y = 50. The top-left and bottom-right blocks keep 17; the rest of the border becomes 17 ^
// 0x7F = 110.
TEST_F(XorOutlineTest, RectangleInvertsItsSidesButNotTheTwoCorners) {
  const Frame before = PlainCanvas(17);
  Lay(before);
  editor::XorRectangle(Target(), 101, 51, 3, 2);
  Frame expected = before;
  const uint8_t inverted = 17 ^ 0x7F;
  frame_compare::PaintPattern(expected, 100, 50,
                              {"..######",
                               "..######",
                               "##....##",
                               "##....##",
                               "######..",
                               "######.."},
                              {{'#', inverted}});
  EXPECT_TRUE(FramesEqual(expected, Painted()));
}

TEST_F(XorOutlineTest, RectangleDrawnTwiceRestoresTheFrame) {
  const Frame before = CanvasFrame(StepPattern);
  Lay(before);
  editor::XorRectangle(Target(), 73, 9, 111, 92);
  // Without this check a call that draws nothing would pass.
  EXPECT_FALSE(FramesEqual(before, Painted()));
  editor::XorRectangle(Target(), 73, 9, 111, 92);
  EXPECT_TRUE(FramesEqual(before, Painted()));
}

TEST_F(XorOutlineTest, BlockTakesItsBottomLeftPixelInverted) {
  Frame before = PlainCanvas(17);
  // Four different colours show which pixel is read: the whole block becomes 22 ^ 0x7F = 105.
  frame_compare::PaintPattern(before, 120, 60, {"ab", "cd"}, {{'a', 20}, {'b', 21}, {'c', 22}, {'d', 23}});
  Lay(before);
  editor::XorBlockRun(Target(), 120, 60, 1, true);
  Frame expected = before;
  FillArea(expected, 120, 60, 121, 61, 22 ^ 0x7F);
  EXPECT_TRUE(FramesEqual(expected, Painted()));
}

TEST_F(XorOutlineTest, RunsGoRightOrDownOneBlockAStep) {
  const Frame before = PlainCanvas(18);
  Lay(before);
  editor::XorBlockRun(Target(), 130, 70, 3, true);
  editor::XorBlockRun(Target(), 130, 80, 2, false);
  Frame expected = before;
  // Both ends are inclusive: three blocks right fill columns 130 to 135, two blocks down fill rows
  // 80 to 83.
  FillArea(expected, 130, 70, 135, 71, 18 ^ 0x7F);
  FillArea(expected, 130, 80, 131, 83, 18 ^ 0x7F);
  EXPECT_TRUE(FramesEqual(expected, Painted()));
}

// A run that goes past the segment's end carries on at its start.
TEST_F(XorOutlineTest, RunPastTheSegmentsEndWrapsToItsStart) {
  // The odd position (255, 205) lands on the block at (254, 204), offset 204 * 320 + 254 = 65534.
  // Its lower row, 65854, wraps to 318, and the second block starts at 65536, which wraps to 0.
  editor::XorBlockRun(Target(), 255, 205, 2, true);
  frame_compare::Segment expected{};
  for (const uint32_t offset : {65534u, 65535u, 318u, 319u, 0u, 1u, 320u, 321u}) {
    expected[offset] = 0x7F;
  }
  EXPECT_TRUE(frame_compare::SegmentsEqual(expected, Bytes()));
}

}  // namespace
