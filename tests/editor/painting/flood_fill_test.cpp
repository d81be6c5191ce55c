// The four-way and eight-way fills: what they reach on checkerboards,
// enclosed areas and whole plain canvases of a bare frame, and the colour
// the fill tools paint on the screen.
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/layout.h"
#include "editor/painting/canvas_handlers.h"
#include "editor/painting/flood_fill.h"
#include "editor/painting/tools.h"
#include "tests/editor/painting/painting_canvas.h"

namespace {

using frame_compare::FramesEqual;
using painting_test::BlocksOfColour;
using painting_test::BlockX;
using painting_test::BlockY;
using painting_test::CanvasFrame;
using painting_test::Frame;
using painting_test::kCanvasBlocks;
using painting_test::PlainCanvas;
using painting_test::Screen;
using painting_test::ScreenNow;
using painting_test::Show;

class FillTest : public painting_test::BareFrameTest {};

uint8_t Checker(uint16_t u, uint16_t v) { return (u + v) % 2 == 0 ? 17 : 18; }

TEST_F(FillTest, FourWayOnACheckerboardFillsOnlyTheStartBlock) {
  Lay(CanvasFrame(Checker));
  editor::FloodFillBlocks(Target(), BlockX(40), BlockY(30), 25, false);
  EXPECT_TRUE(FramesEqual(CanvasFrame([](uint16_t u, uint16_t v) {
                            return u == 40 && v == 30 ? 25 : Checker(u, v);
                          }),
                          Painted()));
}

TEST_F(FillTest, EightWayOnACheckerboardFillsEveryBlockOfTheStartColour) {
  Lay(CanvasFrame(Checker));
  editor::FloodFillBlocks(Target(), BlockX(40), BlockY(30), 25, true);
  EXPECT_TRUE(FramesEqual(CanvasFrame([](uint16_t u, uint16_t v) {
                            return Checker(u, v) == 17 ? 25 : 18;
                          }),
                          Painted()));
}

// The canvas's frame stops the fill; with one level a block no start point
// runs out of stack, even the corner, which needs the deepest walk.
TEST_F(FillTest, PlainCanvasFillsAllItsBlocksFromAnyStart) {
  struct Case {
    uint16_t x, y;
    bool eightWay;
  };
  const Frame filled = PlainCanvas(27);
  for (const Case c : {Case{73, 9, false}, Case{185, 101, false}, Case{295, 193, false},
                       Case{73, 9, true}, Case{185, 101, true}}) {
    Lay(PlainCanvas(20));
    editor::FloodFillBlocks(Target(), c.x, c.y, 27, c.eightWay);
    EXPECT_EQ(BlocksOfColour(Bytes(), 27), kCanvasBlocks)
        << (c.eightWay ? "eight" : "four") << "-way from " << c.x << ", " << c.y;
    EXPECT_TRUE(FramesEqual(filled, Painted()));
  }
}

// A ring of blocks in another colour; the fill inside stays inside, and the
// eight-way fill slips through a gap the four-way one cannot.
TEST_F(FillTest, EnclosedAreaStopsTheFill) {
  const auto ring = [](uint16_t u, uint16_t v) {
    const bool onRing = (u == 10 || u == 30) ? (v >= 10 && v <= 30) : (v == 10 || v == 30) && u >= 10 && u <= 30;
    return onRing ? uint8_t{31} : uint8_t{17};
  };
  const auto inside = [](uint16_t u, uint16_t v) { return u > 10 && u < 30 && v > 10 && v < 30; };
  Lay(CanvasFrame(ring));
  editor::FloodFillBlocks(Target(), BlockX(20), BlockY(20), 22, false);
  EXPECT_TRUE(FramesEqual(CanvasFrame([&](uint16_t u, uint16_t v) {
                            return inside(u, v) ? uint8_t{22} : ring(u, v);
                          }),
                          Painted()));

  // A corner of the ring cut away leaves a diagonal gap only.
  const auto cutRing = [&ring](uint16_t u, uint16_t v) {
    return u == 30 && v == 30 ? uint8_t{17} : ring(u, v);
  };
  Lay(CanvasFrame(cutRing));
  editor::FloodFillBlocks(Target(), BlockX(20), BlockY(20), 22, false);
  EXPECT_EQ(BlocksOfColour(Bytes(), 22), 19u * 19u);
  Lay(CanvasFrame(cutRing));
  editor::FloodFillBlocks(Target(), BlockX(20), BlockY(20), 22, true);
  EXPECT_EQ(BlocksOfColour(Bytes(), 22), kCanvasBlocks - (4 * 20 - 1));
}

TEST_F(FillTest, FillingWithTheBlocksOwnColourChangesNothing) {
  const Frame before = CanvasFrame(Checker);
  Lay(before);
  editor::FloodFillBlocks(Target(), BlockX(5), BlockY(6), 18, false);
  editor::FloodFillBlocks(Target(), BlockX(5), BlockY(6), 18, true);
  EXPECT_TRUE(FramesEqual(before, Painted()));
}

// Each block is judged by its bottom-right pixel alone and filled whole.
TEST_F(FillTest, BlocksAreTestedByTheirBottomRightPixel) {
  Frame before = PlainCanvas(17);
  frame_compare::PixelAt(before, BlockX(21) - 1, BlockY(20)) = 30;  // bottom-left of (21, 20)
  frame_compare::PixelAt(before, BlockX(19), BlockY(20)) = 30;      // bottom-right of (19, 20)
  Lay(before);
  editor::FloodFillBlocks(Target(), BlockX(20), BlockY(20), 23, false);
  Frame expected = CanvasFrame([](uint16_t u, uint16_t v) {
    return u == 19 && v == 20 ? uint8_t{17} : uint8_t{23};
  });
  frame_compare::PixelAt(expected, BlockX(19), BlockY(20)) = 30;
  EXPECT_TRUE(FramesEqual(expected, Painted()));
}

class FillToolTest : public painting_test::PaintingTest {
 protected:
  static void FillAt(uint16_t tool, uint16_t x, uint16_t y) {
    editor::editorState.currentTool = tool;
    editor::PaintAt(x, y, 0, 0, &editor::layoutState.canvasPainter);
  }
};

// Picture colour 0 fills as screen colour 16, unlike the dot's 0; a later
// fill from such a block keeps to the 16s and leaves the 0s beside them.
TEST_F(FillToolTest, ColourZeroFillsAsSixteen) {
  const auto halves = [](uint16_t u, uint16_t) { return u < 56 ? uint8_t{0} : uint8_t{21}; };
  Show(CanvasFrame(halves));
  editor::editorState.selectedColour = 0;
  FillAt(editor::Fill, BlockX(80), BlockY(40));
  EXPECT_TRUE(FramesEqual(CanvasFrame([](uint16_t u, uint16_t) {
                            return u < 56 ? uint8_t{0} : uint8_t{16};
                          }),
                          ScreenNow()));

  editor::editorState.selectedColour = 7;
  FillAt(editor::FillEightWay, BlockX(80), BlockY(40));
  EXPECT_TRUE(FramesEqual(CanvasFrame([](uint16_t u, uint16_t) {
                            return u < 56 ? uint8_t{0} : uint8_t{23};
                          }),
                          ScreenNow()));
}

TEST_F(FillToolTest, ToolsFourAndFiveFillFourWayAndEightWayFromTheOddPoint) {
  editor::editorState.selectedColour = 9;
  Show(CanvasFrame(Checker));
  FillAt(editor::Fill, BlockX(40) - 1, BlockY(30) - 1);
  EXPECT_EQ(BlocksOfColour(Screen(), 25), 1u);
  EXPECT_EQ(frame_compare::PixelAt(ScreenNow(), BlockX(40), BlockY(30)), 25);

  Show(CanvasFrame(Checker));
  FillAt(editor::FillEightWay, BlockX(40) - 1, BlockY(30) - 1);
  EXPECT_EQ(BlocksOfColour(Screen(), 25), kCanvasBlocks / 2);
}

}  // namespace
