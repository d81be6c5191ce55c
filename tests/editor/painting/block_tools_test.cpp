// The tools that paint blocks where the pointer is: the dot, the two
// brushes and the stroke, through PaintAt as the canvas painter calls it.
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/layout.h"
#include "editor/painting/canvas_handlers.h"
#include "editor/painting/tools.h"
#include "tests/editor/painting/painting_canvas.h"

namespace {

using frame_compare::FillArea;
using frame_compare::FramesEqual;
using painting_test::Frame;
using painting_test::PlainCanvas;
using painting_test::ScreenNow;
using painting_test::Show;

// Screen colour 19 is picture colour 3, which no test here paints with, so painted blocks always
// stand out from the canvas.
constexpr uint8_t kCanvasColour = 19;

class BlockToolsTest : public painting_test::PaintingTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, as Show needs the screen it prepares.
    PaintingTest::SetUp();
    before_ = PlainCanvas(kCanvasColour);
    Show(before_);
  }

  // Sets only the tool; colour, last point and strokeActive carry over from call to call, which
  // the stroke tests rely on.
  static void PaintWith(uint16_t tool, uint16_t x, uint16_t y) {
    editor::editorState.currentTool = tool;
    editor::PaintAt(x, y, 0, 0, &editor::layoutState.canvasPainter);
  }

  Frame before_;
};

TEST_F(BlockToolsTest, DotAtAnEvenPointPaintsTheBlockToItsLowerRight) {
  editor::editorState.selectedColour = 5;
  PaintWith(editor::Dot, 72, 8);
  Frame expected = before_;
  FillArea(expected, 72, 8, 73, 9, 21);
  EXPECT_TRUE(FramesEqual(expected, ScreenNow()));
  // The point is remembered with its low bits set, so 72, 8 becomes 73, 9, the bottom-right pixel
  // of its block.
  EXPECT_EQ(editor::editorState.lastX, 73);
  EXPECT_EQ(editor::editorState.lastY, 9);
  EXPECT_TRUE(editor::editorState.strokeActive);
}

TEST_F(BlockToolsTest, PaintColourOfEachSelectedColour) {
  struct Case {
    int16_t selected;
    uint8_t screen;
  };
  // Colour 0 paints screen colour 0, not 16. The pick leaves -16 after reading a screen pixel of 0
  // (0 - 16), so that value must paint 0 too.
  for (const Case c : {Case{0, 0}, Case{1, 17}, Case{15, 31}, Case{-16, 0}}) {
    // A fresh canvas for each case keeps one dot from hiding a missing next one.
    Show(before_);
    editor::editorState.selectedColour = c.selected;
    PaintWith(editor::Dot, 150, 100);
    Frame expected = before_;
    FillArea(expected, 150, 100, 151, 101, c.screen);
    EXPECT_TRUE(FramesEqual(expected, ScreenNow())) << "selected colour " << c.selected;
  }
}

TEST_F(BlockToolsTest, SmallBrushPaintsAPlusOfFiveBlocks) {
  editor::editorState.selectedColour = 2;
  PaintWith(editor::SmallBrush, 100, 50);
  Frame expected = before_;
  // Two characters by two lines make one block. The pattern starts one block up and left of the
  // pointer's block at 100, 50, which puts that block in the middle.
  frame_compare::PaintPattern(expected, 98, 48,
                              {"..##..",
                               "..##..",
                               "######",
                               "######",
                               "..##..",
                               "..##.."},
                              {{'#', 18}});
  EXPECT_TRUE(FramesEqual(expected, ScreenNow()));
}

TEST_F(BlockToolsTest, LargeBrushNextToTheCornerCoversTheCornerBlocks) {
  editor::editorState.selectedColour = 9;
  PaintWith(editor::LargeBrush, 75, 11);
  Frame expected = before_;
  // The point 75, 11 belongs to the block at 74, 10; one block more on each side gives 72 to 77 by
  // 8 to 13, which just touches the canvas corner.
  FillArea(expected, 72, 8, 77, 13, 25);
  EXPECT_TRUE(FramesEqual(expected, ScreenNow()));
}

TEST_F(BlockToolsTest, BrushesAndJitterPaintNothingOnTheOutermostRing) {
  editor::editorState.selectedColour = 9;
  struct Point {
    uint16_t x, y;
  };
  for (const uint16_t tool : {editor::SmallBrush, editor::LargeBrush, editor::Jitter}) {
    // The canvas spans x 72 to 295 and y 8 to 193, so each point lies in an edge block, where a
    // neighbouring block would fall outside. Odd and even points are mixed, since both belong to
    // the same block.
    for (const Point p : {Point{73, 101}, Point{295, 101}, Point{185, 9}, Point{185, 193},
                          Point{72, 8}, Point{294, 192}}) {
      // Cleared before each call, so that the check below shows this call set it.
      editor::editorState.strokeActive = false;
      PaintWith(tool, p.x, p.y);
      EXPECT_TRUE(FramesEqual(before_, ScreenNow())) << "tool " << tool << " at " << p.x << ", " << p.y;
      EXPECT_EQ(editor::editorState.lastX, p.x | 1);
      EXPECT_EQ(editor::editorState.lastY, p.y | 1);
      EXPECT_TRUE(editor::editorState.strokeActive);
    }
  }
}

TEST_F(BlockToolsTest, FirstStrokeCallOnlyRemembersThePoint) {
  editor::editorState.selectedColour = 4;
  PaintWith(editor::Stroke, 100, 60);
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));
  EXPECT_EQ(editor::editorState.lastX, 101);
  EXPECT_EQ(editor::editorState.lastY, 61);
  EXPECT_TRUE(editor::editorState.strokeActive);

  // The second call joins the remembered point to the new one. Both end blocks are painted whole,
  // so 100 to 110 covers x 100 to 111, in colour 16 + 4 = 20.
  PaintWith(editor::Stroke, 110, 60);
  Frame expected = before_;
  FillArea(expected, 100, 60, 111, 61, 20);
  EXPECT_TRUE(FramesEqual(expected, ScreenNow()));
  EXPECT_EQ(editor::editorState.lastX, 111);
}

TEST_F(BlockToolsTest, OtherToolNumbersPaintNothingButStillMoveTheLastPoint) {
  // Tools are numbered 0 to 8, so kToolCount is the first number past them and 0xFFFF the largest
  // the type holds.
  PaintWith(editor::kToolCount, 120, 70);
  PaintWith(0xFFFF, 130, 80);
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));
  EXPECT_EQ(editor::editorState.lastX, 131);
  EXPECT_EQ(editor::editorState.lastY, 81);
  EXPECT_TRUE(editor::editorState.strokeActive);
}

TEST_F(BlockToolsTest, StrokeBetweenEqualPointsPaintsOneBlock) {
  editor::editorState.selectedColour = 6;
  PaintWith(editor::Stroke, 140, 90);
  // The first call only sets the start; this one has no distance to cover and must still paint its
  // single block.
  PaintWith(editor::Stroke, 140, 90);
  Frame expected = before_;
  FillArea(expected, 140, 90, 141, 91, 22);
  EXPECT_TRUE(FramesEqual(expected, ScreenNow()));
}

}  // namespace
