// Blocks and the brush painted into a bare frame: into the frame they are
// handed, and wrapped inside its segment past the frame's end.
#include "editor/painting/paint_block.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "editor/painting/brush.h"
#include "tests/editor/painting/painting_canvas.h"

namespace {

using frame_compare::FillArea;
using frame_compare::FramesEqual;
using painting_test::Frame;
using painting_test::PlainCanvas;

constexpr uint8_t kBlockCanvasColour = 19;

class PaintBlockTest : public painting_test::BareFrameTest {};

TEST_F(PaintBlockTest, BrushPaintsItsBlocksIntoTheFrameItIsHanded) {
  const Frame before = PlainCanvas(kBlockCanvasColour);
  Lay(before);
  editor::PaintBrush(Target(), 101, 51, editor::kLargeBrushBlocks, 26);
  Frame expected = before;
  FillArea(expected, 98, 48, 103, 53, 26);
  EXPECT_TRUE(FramesEqual(expected, Painted()));
}

// A point below the frame: its offsets wrap at 65,536 and the block lands at
// the segment's end and start, never past it.
TEST_F(PaintBlockTest, BlockPastTheFrameWrapsInsideTheSegment) {
  editor::PaintBlock(Target(), 256, 204, 9);
  frame_compare::Segment expected{};
  for (const uint32_t offset : {0u, 65535u, 65216u, 65215u}) expected[offset] = 9;
  EXPECT_TRUE(frame_compare::SegmentsEqual(expected, Bytes()));
}

}  // namespace
