/*
 * Checks single pixels, horizontal and vertical runs and filled rectangles, drawn either into the
 * current draw target or into a frame handed over by the caller. A pixel lies at offset x + 320 *
 * y, taken modulo 65,536, so drawing past the segment's end goes on at its start. Runs take a
 * length, while rectangles take two corners that both belong to the area. The tests compare
 * complete frames or segments, so a stray pixel fails as surely as an absent one.
 */
#include "graphics/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../support/frame_compare.h"
#include "graphics/frame.h"
#include "graphics_fixture.h"

namespace {

using frame_compare::FillArea;
using frame_compare::FilledFrame;
using frame_compare::FramesEqual;
using frame_compare::PixelAt;
using frame_compare::Segment;
using frame_compare::SegmentsEqual;

constexpr uint8_t kInk = 14;

using Primitives = graphics_test::GraphicsTest;

TEST_F(Primitives, PutPixelWritesOnePixelAtXPlus320Y) {
  // The last pixel of the frame, at offset 319 + 320 * 199 = 63,999.
  graphics::PutPixel(Target(), 319, 199, kInk);
  graphics::PutPixel(Target(), 0, 0, 3);
  graphics::PutPixel(Target(), 17, 42, 5);
  frame_compare::Frame expected = FilledFrame(0);
  PixelAt(expected, 319, 199) = kInk;
  PixelAt(expected, 0, 0) = 3;
  PixelAt(expected, 17, 42) = 5;
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(Primitives, PrimitivesDrawIntoTheBackFrameWhenItIsTheTarget) {
  auto back = std::make_unique<graphics::FrameSegment>();
  back->fill(0);
  graphics::AdoptBackFrame(*back);
  graphics::PutPixel(Target(), 5, 5, kInk);
  // A length of 4 from x 0 ends at x 3, whereas the rectangle below includes its second corner,
  // (12, 12).
  graphics::DrawHLine(0, 1, 4, kInk);
  graphics::FillRect(10, 10, 12, 12, kInk);
  EXPECT_TRUE(FramesEqual(FilledFrame(0), Screen()));
  frame_compare::Frame expected = FilledFrame(0);
  PixelAt(expected, 5, 5) = kInk;
  FillArea(expected, 0, 1, 3, 1, kInk);
  FillArea(expected, 10, 10, 12, 12, kInk);
  EXPECT_TRUE(FramesEqual(expected, back->data()));
}

TEST_F(Primitives, OffsetsWrapInsideTheSegment) {
  // Row 205 starts 64 bytes past the segment's end: offset 64 is (64, 0).
  graphics::PutPixel(Target(), 0, 205, kInk);
  // x = 65,535 is -1 in 16 bits: one pixel left of (0, 1) is (319, 0).
  graphics::PutPixel(Target(), 65535, 1, 3);
  frame_compare::Frame expected = FilledFrame(0);
  PixelAt(expected, 64, 0) = kInk;
  PixelAt(expected, 319, 0) = 3;
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(Primitives, RunsCrossingTheSegmentEndCarryOnAtItsStart) {
  // Offset 250 + 320 x 204 = 65,530: six bytes before the end, four after.
  graphics::DrawHLine(250, 204, 10, kInk);
  // The rectangle covers offsets 65,531 to 65,533, inside the run just drawn, so one ink byte
  // before it and two after it must survive up to the segment's end.
  graphics::FillRect(251, 204, 253, 204, 2);
  // Offsets from 65,530 lie behind the 64,000 bytes of the frame, so the whole segment is
  // compared.
  Segment expected{};
  for (uint32_t i = 65530; i < 65536; ++i) expected[i] = kInk;
  for (uint32_t i = 0; i < 4; ++i) expected[i] = kInk;
  for (uint32_t i = 65531; i < 65534; ++i) expected[i] = 2;
  EXPECT_TRUE(SegmentsEqual(expected, Screen()));
}

class HorizontalRun : public graphics_test::GraphicsTest,
                      public ::testing::WithParamInterface<uint16_t> {};

TEST_P(HorizontalRun, WritesExactlyLengthPixelsFromX) {
  const uint16_t length = GetParam();
  // The run starts at an odd x. The longest length, 219, ends at 101 + 219 - 1 = 319, the right
  // edge, and length 0 must leave the frame unchanged.
  graphics::DrawHLine(101, 50, length, kInk);
  frame_compare::Frame expected = FilledFrame(0);
  for (uint16_t i = 0; i < length; ++i) PixelAt(expected, 101 + i, 50) = kInk;
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

INSTANTIATE_TEST_SUITE_P(Lengths, HorizontalRun, ::testing::Values(0, 1, 2, 5, 6, 219));

TEST_F(Primitives, HorizontalRunCoversAWholeRow) {
  graphics::DrawHLine(0, 199, 320, kInk);
  frame_compare::Frame expected = FilledFrame(0);
  FillArea(expected, 0, 199, 319, 199, kInk);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

class VerticalRun : public graphics_test::GraphicsTest,
                    public ::testing::WithParamInterface<uint16_t> {};

TEST_P(VerticalRun, WritesExactlyLengthPixelsDownFromY) {
  const uint16_t length = GetParam();
  // The longest length, 197, ends at row 3 + 197 - 1 = 199, the last of the frame.
  graphics::DrawVLine(7, 3, length, kInk);
  frame_compare::Frame expected = FilledFrame(0);
  for (uint16_t i = 0; i < length; ++i) PixelAt(expected, 7, 3 + i) = kInk;
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

INSTANTIATE_TEST_SUITE_P(Lengths, VerticalRun, ::testing::Values(0, 1, 2, 3, 197));

// Both corners count, so (3, 4) to (8, 6) is 6 x 3 = 18 pixels and (3, 4) to (9, 6) is 7 x 3 = 21.
struct RectCase {
  uint16_t x1, y1, x2, y2;
  uint32_t pixels;
};

class FilledRectangle : public graphics_test::GraphicsTest,
                        public ::testing::WithParamInterface<RectCase> {};

TEST_P(FilledRectangle, IncludesBothCorners) {
  const RectCase c = GetParam();
  graphics::FillRect(c.x1, c.y1, c.x2, c.y2, kInk);
  frame_compare::Frame expected = FilledFrame(0);
  // With x2 one less than x1 the width is 0, and the expected frame stays blank.
  if (c.x2 >= c.x1) FillArea(expected, c.x1, c.y1, c.x2, c.y2, kInk);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
  // Checks the number of pixels against the figure in the table, independently of the helper that
  // painted the expected frame.
  EXPECT_EQ(std::count(Screen(), Screen() + 64000, kInk), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FilledRectangle,
                         ::testing::Values(RectCase{10, 10, 10, 10, 1},    // one pixel
                                           RectCase{10, 10, 9, 12, 0},     // width 0
                                           RectCase{3, 4, 8, 6, 18},       // even width
                                           RectCase{3, 4, 9, 6, 21},       // odd width
                                           RectCase{0, 0, 319, 199, 64000}));

using PrimitivesInABareFrame = graphics_test::BareFrameTest;

TEST_F(PrimitivesInABareFrame, EachDrawsIntoTheFrameItIsHandedAndWrapsInsideIt) {
  graphics::PutPixel(Target(), 17, 42, 5);
  // Offset 250 + 320 x 204 = 65,530: six bytes before the end, four after.
  graphics::DrawHLine(Target(), 250, 204, 10, kInk);
  // Three pixels down from y 3 are rows 3 to 5. Each primitive has its own colour, so a pixel
  // drawn by the wrong one shows up.
  graphics::DrawVLine(Target(), 7, 3, 3, 2);
  // Columns 100 to 102 and rows 50 to 51, six pixels in all.
  graphics::FillRect(Target(), 100, 50, 102, 51, 6);
  Segment expected{};
  expected[17 + 320 * 42] = 5;
  for (uint32_t i = 65530; i < 65536; ++i) expected[i] = kInk;
  for (uint32_t i = 0; i < 4; ++i) expected[i] = kInk;
  for (uint32_t y = 3; y <= 5; ++y) expected[7 + 320 * y] = 2;
  for (uint32_t y = 50; y <= 51; ++y) {
    for (uint32_t x = 100; x <= 102; ++x) expected[x + 320 * y] = 6;
  }
  EXPECT_TRUE(SegmentsEqual(expected, Bytes()));
}

TEST_F(Primitives, RectangleOutsideItsContractDrawsNothing) {
  // The height is 11 - 12 + 1 = 0, so there are no rows.
  graphics::FillRect(10, 12, 20, 11, kInk);  // bottom above top
  // The width is 8 - 10 + 1 = -1, unlike the width of 0 among the shapes above. Held in 16
  // unsigned bits it would be 65,535, and it must not be drawn as a run of that length.
  graphics::FillRect(10, 10, 8, 12, kInk);   // two columns too far left
  EXPECT_TRUE(FramesEqual(FilledFrame(0), Screen()));
}

}  // namespace
