/*
 * Calls ActOnCode directly with single codes, without running the loop, and checks both the step
 * it returns and what it changes in the shared editor state. The codes are mostly hot keys from
 * the control list, so a hot key changed there must be changed here as well.
 */
#include "editor/main_loop.h"

#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor/layout.h"
#include "graphics/frame.h"
#include "tests/editor/editor_machine_support.h"

namespace {

using editor::LoopStep;

class MainLoopCodesTest : public editor_test::EditorMachineTest {};

TEST_F(MainLoopCodesTest, WhereEachCodeSendsTheLoop) {
  struct Case {
    uint8_t code;
    LoopStep step;
  };
  for (const Case c : {Case{'+', LoopStep::Reload}, Case{'-', LoopStep::Reload},
                       Case{253, LoopStep::Reload}, Case{'U', LoopStep::Reload},
                       Case{'Q', LoopStep::Quit}, Case{1, LoopStep::NextCode},
                       Case{252, LoopStep::NextCode}, Case{251, LoopStep::NextCode},
                       Case{'7', LoopStep::NextCode}, Case{'x', LoopStep::NextCode},
                       Case{'O', LoopStep::NextCode}}) {
    EXPECT_EQ(editor::ActOnCode(c.code), c.step) << "code " << int{c.code};
  }
}

TEST_F(MainLoopCodesTest, IdleCodeEndsTheStrokeAndDropsTheAnchor) {
  editor::editorState.strokeActive = true;
  editor::editorState.anchorX = 101;
  editor::editorState.anchorY = 51;
  editor::ActOnCode(editor::kIdleCode);
  EXPECT_FALSE(editor::editorState.strokeActive);
  // 400 lies beyond the 320-pixel screen, so no pointer position can equal it; x alone marks the
  // anchor as dropped, and y keeps its old value.
  EXPECT_EQ(editor::editorState.anchorX, 400);
  EXPECT_EQ(editor::editorState.anchorY, 51);
}

TEST_F(MainLoopCodesTest, TypeCodeWritesTheToggledType) {
  // Starting from type 0, which neither toggle value gives, shows that the call wrote the 105.
  editor::editorState.recordBuffer.setPictureType(0);
  editor::layoutState.typeToggle.value = 0;
  editor::ActOnCode('O');
  EXPECT_EQ(editor::editorState.recordBuffer.pictureType(), 105);
  editor::layoutState.typeToggle.value = 1;
  editor::ActOnCode('O');
  EXPECT_EQ(editor::editorState.recordBuffer.pictureType(), 112);
}

TEST_F(MainLoopCodesTest, ColourSliderCodeWritesTheSelectedEntry) {
  editor::editorState.selectedColour = 12;
  editor::editorState.redLevel = 63;
  editor::editorState.greenLevel = 1;
  editor::editorState.blueLevel = 32;
  editor::ActOnCode(editor::kColourSliderCode);
  uint8_t red = 0, green = 0, blue = 0;
  // Entry 12 is screen colour 16 + 12 = 28. Three different levels would expose swapped
  // components.
  graphics::GetColour(28, red, green, blue);
  EXPECT_EQ(red, 63);
  EXPECT_EQ(green, 1);
  EXPECT_EQ(blue, 32);
}

}  // namespace
