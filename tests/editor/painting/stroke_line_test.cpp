// The stroke painted into a bare frame: one block a step, unbroken either
// way and along a diagonal.
#include "editor/painting/stroke_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "tests/editor/painting/painting_canvas.h"

namespace {

using frame_compare::FillArea;
using frame_compare::FramesEqual;
using painting_test::Frame;
using painting_test::PlainCanvas;

constexpr uint8_t kStrokeCanvasColour = 19;

class StrokeLineTest : public painting_test::BareFrameTest {
 protected:
  void SetUp() override {
    BareFrameTest::SetUp();
    before_ = PlainCanvas(kStrokeCanvasColour);
    Lay(before_);
  }

  Frame before_;
};

// 300 pixels in 150 steps: each step moves exactly one block, so the 151
// blocks are all different and touch.
TEST_F(StrokeLineTest, StrokeOfOneHundredFiftyStepsPaintsOneHundredFiftyOneBlocks) {
  editor::StrokeLine(Target(), 9, 101, 309, 101, 22);
  Frame expected = before_;
  FillArea(expected, 8, 100, 309, 101, 22);
  EXPECT_TRUE(FramesEqual(expected, Painted()));
}

TEST_F(StrokeLineTest, LongStrokesAreUnbrokenEitherWay) {
  struct Case {
    int16_t x0, y0, x1, y1;
    uint16_t left, top, right, bottom;
  };
  for (const Case c : {Case{73, 101, 273, 101, 72, 100, 273, 101},
                       Case{273, 101, 73, 101, 72, 100, 273, 101},
                       Case{151, 189, 151, 9, 150, 8, 151, 189}}) {
    Lay(before_);
    editor::StrokeLine(Target(), c.x0, c.y0, c.x1, c.y1, 23);
    Frame expected = before_;
    FillArea(expected, c.left, c.top, c.right, c.bottom, 23);
    EXPECT_TRUE(FramesEqual(expected, Painted())) << "from " << c.x0 << ", " << c.y0;
  }
}

TEST_F(StrokeLineTest, DiagonalStrokeIsOneConnectedLineOfBlocks) {
  editor::StrokeLine(Target(), 73, 9, 273, 189, 24);
  const Frame now = Painted();
  const auto painted = [&now](int x, int y) {
    return x >= 1 && y >= 1 && x < 320 && y < 200 &&
           frame_compare::PixelAt(now, static_cast<uint16_t>(x), static_cast<uint16_t>(y)) == 24;
  };
  // Walk from the first block through painted blocks that touch, side or
  // corner; the walk must reach the last block.
  std::set<std::pair<int, int>> seen{{73, 9}};
  std::vector<std::pair<int, int>> open{{73, 9}};
  while (!open.empty()) {
    const auto [x, y] = open.back();
    open.pop_back();
    for (int dy = -2; dy <= 2; dy += 2) {
      for (int dx = -2; dx <= 2; dx += 2) {
        if (painted(x + dx, y + dy) && seen.insert({x + dx, y + dy}).second) {
          open.push_back({x + dx, y + dy});
        }
      }
    }
  }
  ASSERT_TRUE(painted(73, 9));
  EXPECT_TRUE(seen.contains({273, 189}));
}

}  // namespace
