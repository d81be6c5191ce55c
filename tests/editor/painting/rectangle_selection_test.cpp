// The right button on the canvas: the colour pick, and with the stamping
// tools the rectangle selection with its anchor, outline and grab; then the
// stamps that draw the clipboard back.
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/colour_strip.h"
#include "editor/editor_state.h"
#include "editor/layout.h"
#include "editor/painting/canvas_handlers.h"
#include "editor/painting/painting_state.h"
#include "editor/painting/tools.h"
#include "tests/editor/painting/painting_canvas.h"
#include "toolkit/control.h"

namespace {

using frame_compare::FillArea;
using frame_compare::FramesEqual;
using frame_compare::PixelAt;
using painting_test::BlockX;
using painting_test::BlockY;
using painting_test::CanvasFrame;
using painting_test::Frame;
using painting_test::PlainCanvas;
using painting_test::ScreenNow;
using painting_test::Show;
using painting_test::StepPattern;

class SelectionTest : public painting_test::PaintingTest {
 protected:
  void SetUp() override {
    PaintingTest::SetUp();
    before_ = CanvasFrame(StepPattern);
    Show(before_);
  }

  static void RightAt(uint16_t x, uint16_t y) {
    editor::PickOrSelect(x, y, 0, 0, &editor::layoutState.canvasPicker);
  }
  static void LeftAt(uint16_t x, uint16_t y) {
    editor::PaintAt(x, y, 0, 0, &editor::layoutState.canvasPainter);
  }

  // The clipboard pixel (i, j) holds the colour of picture block
  // (u + i, v + j) for the whole clipWidth x clipHeight rectangle.
  static void ExpectClipboardFrom(uint16_t u, uint16_t v) {
    for (int16_t j = 0; j < editor::editorState.clipHeight; ++j) {
      for (int16_t i = 0; i < editor::editorState.clipWidth; ++i) {
        ASSERT_EQ(editor::editorState.clipboard[j * editor::editorState.clipWidth + i],
                  StepPattern(u + i, v + j))
            << "clipboard pixel " << i << ", " << j;
      }
    }
  }

  // The drag of the worked example: (101, 51) to (121, 71), 11 x 11 blocks
  // from picture block (14, 21).
  static void SelectTheExampleRectangle() {
    editor::editorState.currentTool = editor::Stamp;
    RightAt(101, 51);
    RightAt(121, 71);
  }

  Frame before_;
};

TEST_F(SelectionTest, PickSetsTheColourUnderThePointerAndClickOnly) {
  struct Case {
    editor::Tool tool;
    uint16_t u, v;
    int16_t colour;
  };
  for (const Case c : {Case{editor::FillEightWay, 5, 0, 5}, Case{editor::SmallBrush, 15, 0, 15},
                       Case{editor::Dot, 0, 0, -16}, Case{editor::Jitter, 1, 3, 7}}) {
    editor::layoutState.canvasPicker.flags = 0x0302;
    editor::editorState.currentTool = c.tool;
    RightAt(static_cast<uint16_t>(BlockX(c.u) - 1), static_cast<uint16_t>(BlockY(c.v) - 1));
    EXPECT_EQ(editor::editorState.selectedColour, c.colour) << "block " << c.u << ", " << c.v;
    EXPECT_EQ(editor::layoutState.canvasPicker.flags, 0x030A);
  }
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));
}

TEST_F(SelectionTest, RefreshStripRedrawsTheStripOnlyForPickingTools) {
  editor::editorState.selectedColour = 5;
  for (const uint16_t tool : {editor::Stamp, editor::StampTransparent}) {
    editor::editorState.currentTool = tool;
    editor::RefreshStrip(&editor::layoutState.canvasPicker, false);
    EXPECT_TRUE(FramesEqual(before_, ScreenNow())) << "tool " << tool;
  }
  editor::editorState.currentTool = editor::Jitter;
  editor::RefreshStrip(&editor::layoutState.canvasPicker, false);
  // Swatch 5 from (55, 38) to (63, 43) is framed in the selection colour.
  EXPECT_EQ(PixelAt(ScreenNow(), 55, 38), editor::kSelectedFrameColour);
  EXPECT_EQ(PixelAt(ScreenNow(), 59, 40), 21);
}

TEST_F(SelectionTest, FirstRightCallSetsTheAnchorAndClearsClickOnly) {
  editor::editorState.currentTool = editor::StampTransparent;
  RightAt(100, 50);
  EXPECT_EQ(editor::editorState.anchorX, 101);
  EXPECT_EQ(editor::editorState.anchorY, 51);
  EXPECT_EQ(editor::layoutState.canvasPicker.flags, 0x0302);
  EXPECT_FALSE(editor::ClipboardFilled());
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));
}

TEST_F(SelectionTest, DragGrabsBothCornerBlocksAndTheRowBelow) {
  SelectTheExampleRectangle();
  EXPECT_EQ(editor::editorState.clipWidth, 11);
  EXPECT_EQ(editor::editorState.clipHeight, 11);
  EXPECT_EQ(editor::editorState.anchorX, 101);
  EXPECT_EQ(editor::editorState.anchorY, 51);
  ExpectClipboardFrom(14, 21);
  // The extra row the grab writes: screen row 72, the top row of the blocks
  // just below the rectangle.
  for (uint16_t i = 0; i < 11; ++i)
    EXPECT_EQ(editor::editorState.clipboard[11 * 11 + i], StepPattern(14 + i, 32));
  // The outline was shown and taken away again.
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));
}

TEST_F(SelectionTest, AnchorOffTheCanvasIsNoAnchor) {
  editor::editorState.currentTool = editor::Stamp;
  for (const int16_t anchor : {int16_t{71}, int16_t{295}, int16_t{400}, int16_t{-1}}) {
    editor::editorState.anchorX = anchor;
    RightAt(121, 71);
    EXPECT_EQ(editor::editorState.anchorX, 121) << "anchor " << anchor;
    EXPECT_EQ(editor::editorState.anchorY, 71);
  }
  editor::editorState.anchorX = 293;
  editor::editorState.anchorY = 71;
  RightAt(285, 81);
  EXPECT_EQ(editor::editorState.anchorX, 285);
  EXPECT_EQ(editor::editorState.clipWidth, 5);
  EXPECT_EQ(editor::editorState.clipHeight, 6);
}

// Each call measures from the corner the one before left, so a drag toward
// the upper left keeps only the rectangle between its last two points.
TEST_F(SelectionTest, DragTowardTheUpperLeftMovesTheAnchor) {
  editor::editorState.currentTool = editor::Stamp;
  RightAt(121, 71);
  RightAt(111, 61);
  EXPECT_EQ(editor::editorState.anchorX, 111);
  EXPECT_EQ(editor::editorState.anchorY, 61);
  EXPECT_EQ(editor::editorState.clipWidth, 6);
  EXPECT_EQ(editor::editorState.clipHeight, 6);
  ExpectClipboardFrom(19, 26);

  RightAt(101, 51);
  EXPECT_EQ(editor::editorState.anchorX, 101);
  EXPECT_EQ(editor::editorState.anchorY, 51);
  EXPECT_EQ(editor::editorState.clipWidth, 6);
  ExpectClipboardFrom(14, 21);

  // The pointer stops: no width, no height, an empty clipboard.
  RightAt(101, 51);
  EXPECT_FALSE(editor::ClipboardFilled());
  editor::editorState.currentTool = editor::Stamp;
  LeftAt(151, 101);
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));
}

TEST_F(SelectionTest, RectangleWithoutHeightEmptiesTheClipboard) {
  SelectTheExampleRectangle();
  RightAt(131, 51);
  EXPECT_EQ(editor::editorState.clipWidth, 15);
  EXPECT_EQ(editor::editorState.clipHeight, 0);
  EXPECT_FALSE(editor::ClipboardFilled());
}

TEST_F(SelectionTest, OpaqueStampDrawsEachClipboardPixelAsABlock) {
  SelectTheExampleRectangle();
  LeftAt(151, 101);
  Frame expected = before_;
  for (uint16_t j = 0; j < 11; ++j) {
    for (uint16_t i = 0; i < 11; ++i) {
      FillArea(expected, 140 + 2 * i, 90 + 2 * j, 141 + 2 * i, 91 + 2 * j, StepPattern(14 + i, 21 + j));
    }
  }
  EXPECT_TRUE(FramesEqual(expected, ScreenNow()));
  EXPECT_EQ(editor::editorState.lastX, 141);
  EXPECT_EQ(editor::editorState.lastY, 91);
}

TEST_F(SelectionTest, TransparentStampLeavesColourZeroOut) {
  SelectTheExampleRectangle();
  editor::editorState.currentTool = editor::StampTransparent;
  LeftAt(151, 101);
  Frame expected = before_;
  for (uint16_t j = 0; j < 11; ++j) {
    for (uint16_t i = 0; i < 11; ++i) {
      const uint8_t colour = StepPattern(14 + i, 21 + j);
      if (colour != 0) FillArea(expected, 140 + 2 * i, 90 + 2 * j, 141 + 2 * i, 91 + 2 * j, colour);
    }
  }
  EXPECT_TRUE(FramesEqual(expected, ScreenNow()));
}

// The stamp's top-left block is 10 pixels left of and above the pointer's;
// it must lie in the canvas, and so must its bottom-right block.
TEST_F(SelectionTest, StampOnlyWhereItFitsInsideTheCanvas) {
  struct Case {
    uint16_t x, y;
    bool drawn;
  };
  for (const Case c : {Case{75, 101, false}, Case{83, 101, true}, Case{81, 101, false},
                       Case{285, 101, true}, Case{287, 101, false}, Case{151, 19, true},
                       Case{151, 17, false}, Case{151, 183, true}, Case{151, 185, false}}) {
    Show(before_);
    editor::editorState.anchorX = editor::kAnchorDropped;
    SelectTheExampleRectangle();
    LeftAt(c.x, c.y);
    const uint16_t left = static_cast<uint16_t>(((c.x - 10) | 1) - 1);
    const uint16_t top = static_cast<uint16_t>(((c.y - 10) | 1) - 1);
    Frame expected = before_;
    if (c.drawn) {
      for (uint16_t j = 0; j < 11; ++j) {
        for (uint16_t i = 0; i < 11; ++i) {
          FillArea(expected, left + 2 * i, top + 2 * j, left + 2 * i + 1, top + 2 * j + 1,
                   StepPattern(14 + i, 21 + j));
        }
      }
    }
    EXPECT_TRUE(FramesEqual(expected, ScreenNow())) << "pointer " << c.x << ", " << c.y;
  }
}

TEST_F(SelectionTest, NoStampBeforeTheFirstAnchor) {
  editor::editorState.clipWidth = 3;
  editor::editorState.clipHeight = 3;
  editor::editorState.clipboard.fill(20);
  editor::editorState.anchorY = editor::kAnchorDropped;
  editor::editorState.currentTool = editor::Stamp;
  LeftAt(151, 101);
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));
  EXPECT_EQ(editor::editorState.lastX, 151);

  editor::editorState.anchorY = 51;
  LeftAt(151, 101);
  Frame expected = before_;
  FillArea(expected, 148, 98, 153, 103, 20);
  EXPECT_TRUE(FramesEqual(expected, ScreenNow()));
}

// With an even side the pointer's block is not the middle one: the corner
// lies (size - 1) pixels before the pointer, made odd, so the stamp ends
// one block past the pointer's block on that side.
TEST_F(SelectionTest, StampOfEvenSizeLandsWhereThePointerSays) {
  struct Case {
    int16_t width, height;
    uint16_t x, y;
    uint16_t left, top;
  };
  const Case cases[] = {
      {4, 2, 151, 101, 148, 100},
      {4, 2, 150, 100, 148, 100},
      {2, 6, 151, 101, 150, 96},
      {6, 4, 200, 60, 196, 58},
  };
  for (const Case& c : cases) {
    Show(before_);
    editor::editorState.clipWidth = c.width;
    editor::editorState.clipHeight = c.height;
    for (int16_t i = 0; i < c.width * c.height; ++i) {
      editor::editorState.clipboard[static_cast<size_t>(i)] = static_cast<uint8_t>(17 + i % 15);
    }
    editor::editorState.anchorY = 51;
    editor::editorState.currentTool = editor::Stamp;
    LeftAt(c.x, c.y);
    Frame expected = before_;
    for (int16_t j = 0; j < c.height; ++j) {
      for (int16_t i = 0; i < c.width; ++i) {
        const auto x = static_cast<uint16_t>(c.left + 2 * i);
        const auto y = static_cast<uint16_t>(c.top + 2 * j);
        FillArea(expected, x, y, x + 1, y + 1, editor::editorState.clipboard[j * c.width + i]);
      }
    }
    EXPECT_TRUE(FramesEqual(expected, ScreenNow()))
        << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
  }
}

// A size that no drag over the canvas makes is never drawn from or grabbed
// into, so the clipboard's bounds hold.
TEST_F(SelectionTest, SizesTheClipboardCannotHoldAreNeverUsed) {
  editor::editorState.anchorY = 51;
  editor::editorState.clipWidth = 255;
  editor::editorState.clipHeight = 255;
  editor::editorState.currentTool = editor::Stamp;
  editor::PaintAt(151, 101, 0, 0, &editor::layoutState.canvasPainter);
  toolkit::Control everywhere = editor::layoutState.canvasPainter;
  everywhere.x = -2000;
  everywhere.y = -2000;
  everywhere.span = 8000;
  everywhere.limit = 8000;
  editor::PaintAt(151, 101, 0, 0, &everywhere);
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));

  toolkit::Control picker = editor::layoutState.canvasPicker;
  picker.span = 8000;
  editor::editorState.anchorX = 73;
  editor::editorState.anchorY = 9;
  editor::PickOrSelect(317, 199, 0, 0, &picker);
  EXPECT_FALSE(editor::ClipboardFilled());
  EXPECT_TRUE(FramesEqual(before_, ScreenNow()));
}

}  // namespace
