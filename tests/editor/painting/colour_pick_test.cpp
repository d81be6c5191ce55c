// The colour pick in a bare frame: it reads the pixel of the frame it is
// handed.
#include "editor/painting/colour_pick.h"

#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "tests/editor/painting/painting_canvas.h"

namespace {

using frame_compare::FramesEqual;
using painting_test::BlockX;
using painting_test::BlockY;
using painting_test::CanvasFrame;
using painting_test::StepPattern;

class ColourPickTest : public painting_test::BareFrameTest {};

TEST_F(ColourPickTest, PickReadsThePixelOfTheFrameItIsHanded) {
  Lay(CanvasFrame(StepPattern));
  editor::PickColour(Target(), BlockX(3), BlockY(1));
  EXPECT_EQ(editor::editorState.selectedColour, 5);
  editor::PickColour(Target(), BlockX(0), BlockY(0));
  EXPECT_EQ(editor::editorState.selectedColour, -16);
  EXPECT_TRUE(FramesEqual(CanvasFrame(StepPattern), Painted()));
}

}  // namespace
