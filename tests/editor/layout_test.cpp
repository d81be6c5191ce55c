/*
 * Checks the editor's control list as data first and then as drawn pixels. LayoutTest compares the
 * shared layoutState with a table after a reset, after changes followed by a reset, and after
 * BuildToolButtons has filled in the nine tool buttons. LaidOutScreenTest runs LayOutEditorScreen
 * on the test machine and reads flags and single pixels back. Since layoutState is global, the
 * LayoutTest cases depend on the reset before and after each of them.
 */
#include "editor/layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/colour_strip.h"
#include "editor/editor_state.h"
#include "editor/painting/canvas_handlers.h"
#include "graphics/frame.h"
#include "tests/editor/editor_machine_support.h"
#include "toolkit/control.h"

namespace {

using toolkit::Control;
using toolkit::ControlData;
using toolkit::ControlKind;
using toolkit::ControlTarget;

// What the start screen (start_screen_test.cpp) cannot show of the constant
// controls: their limits, flags, hot keys, values, targets and list order.
struct ControlRow {
  const char* name;
  Control* control;
  // Hot keys are the codes the main loop acts on, either a character (45 is '-', 43 is '+', 81 is
  // 'Q') or a number above 250 for sliders and canvas areas. Controls may share one, as the three
  // colour sliders share 254.
  uint16_t limit, flags, hotKey, value;
  ControlTarget target;
};

// The row order is itself an expectation: ExpectConstantControls takes each row's successor as the
// control's next pointer, so a control moved in the list must be moved here too.
std::vector<ControlRow> ConstantTable() {
  return {
      {"canvasPicker", &editor::layoutState.canvasPicker, 185, 0x030A, 252, 0,
       &editor::layoutState.colourStrip},
      {"colourStrip", &editor::layoutState.colourStrip, 95, 0x0209, 251, 0,
       &editor::editorState.selectedColour},
      {"canvasPainter", &editor::layoutState.canvasPainter, 185, 0x0201, 252, 0, nullptr},
      {"previousButton", &editor::layoutState.previousButton, 0, 0x8831, 45, 1,
       &editor::layoutState.pictureSlider},
      {"nextButton", &editor::layoutState.nextButton, 0, 0x8431, 43, 0,
       &editor::layoutState.pictureSlider},
      {"pictureSlider", &editor::layoutState.pictureSlider, 150, 0x0001, 253, 0,
       &editor::editorState.currentPicture},
      {"saveButton", &editor::layoutState.saveButton, 0, 0x0039, 83, 0, nullptr},
      {"undoButton", &editor::layoutState.undoButton, 0, 0x0039, 85, 0, nullptr},
      {"quitButton", &editor::layoutState.quitButton, 0, 0x0039, 81, 0, nullptr},
      {"typeToggle", &editor::layoutState.typeToggle, 1, 0x1409, 79, 0, nullptr},
      {"redSlider", &editor::layoutState.redSlider, 63, 0x0041, 254, 0,
       &editor::editorState.redLevel},
      {"greenSlider", &editor::layoutState.greenSlider, 63, 0x0041, 254, 0,
       &editor::editorState.greenLevel},
      {"blueSlider", &editor::layoutState.blueSlider, 63, 0x0041, 254, 0,
       &editor::editorState.blueLevel},
  };
}

std::string CaptionOf(const Control& control) {
  // get_if gives null when the control holds another kind of data, so a wrong kind shows up as a
  // failed text comparison instead of an exception.
  const auto* caption = std::get_if<platform::CountedString*>(&control.data);
  return caption ? std::string((*caption)->View()) : std::string("(no caption)");
}

// The reset in SetUp gives each test the start fields whatever ran before; the one in TearDown
// keeps built buttons and changed flags from reaching later tests in the same process.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { editor::ResetLayout(); }
  void TearDown() override { editor::ResetLayout(); }
};

// The constant controls with the table's fields, chained in list order.
void ExpectConstantControls() {
  const std::vector<ControlRow> table = ConstantTable();
  for (size_t i = 0; i < table.size(); ++i) {
    const ControlRow& row = table[i];
    const Control& c = *row.control;
    SCOPED_TRACE(row.name);
    EXPECT_EQ(c.limit, row.limit);
    EXPECT_EQ(c.flags, row.flags);
    EXPECT_EQ(c.hotKey, row.hotKey);
    EXPECT_EQ(c.value, row.value);
    EXPECT_TRUE(c.target == row.target);
    // The last constant control, blueSlider, leads on to tool button 8, the first of the tools in
    // the list. This link is expected even while the tool buttons are unbuilt.
    const Control* next =
        i + 1 < table.size() ? table[i + 1].control : &editor::layoutState.toolButtons[8];
    EXPECT_EQ(c.next, next);
  }
}

TEST_F(LayoutTest, ConstantControlsHaveTheirFieldsAndOrder) { ExpectConstantControls(); }

// What a run changes (the tool buttons built, a bevel taken off, slider
// positions and flags) the reset puts back, the tool buttons unbuilt.
TEST_F(LayoutTest, AResetPutsBackTheStartFields) {
  editor::BuildToolButtons();
  editor::layoutState.canvasPainter.flags |= toolkit::NoBevel;
  editor::layoutState.pictureSlider.value = 42;
  // This overwrites the flags where the canvasPainter line only adds a bit, so the reset must
  // restore whole fields and not just clear single bits.
  editor::layoutState.redSlider.flags = toolkit::LeftButton;

  editor::ResetLayout();
  ExpectConstantControls();
  for (const Control& button : editor::layoutState.toolButtons) {
    EXPECT_EQ(button.next, nullptr);
    EXPECT_EQ(button.hotKey, 0);
    EXPECT_EQ(button.x, 0);
    EXPECT_EQ(button.y, 0);
  }
}

TEST_F(LayoutTest, HandlersCaptionsAndPictures) {
  // std::get throws if the control holds another alternative, so fetching the handlers also checks
  // the kind of data.
  const auto* picker =
      std::get<const toolkit::CustomHandlers*>(editor::layoutState.canvasPicker.data);
  EXPECT_EQ(picker->onPointer, &editor::PickOrSelect);
  EXPECT_EQ(picker->onDraw, &editor::RefreshStrip);
  const auto* strip =
      std::get<const toolkit::CustomHandlers*>(editor::layoutState.colourStrip.data);
  EXPECT_EQ(strip->onPointer, &editor::SelectStripColour);
  EXPECT_EQ(strip->onDraw, &editor::DrawColourStrip);
  const auto* painter =
      std::get<const toolkit::CustomHandlers*>(editor::layoutState.canvasPainter.data);
  EXPECT_EQ(painter->onPointer, &editor::PaintAt);
  EXPECT_EQ(painter->onDraw, nullptr);

  EXPECT_TRUE(editor::layoutState.previousButton.data == ControlData{&editor::StepIcons});
  EXPECT_TRUE(editor::layoutState.nextButton.data == ControlData{&editor::StepIcons});
  EXPECT_TRUE(editor::layoutState.pictureSlider.data == ControlData{nullptr});
  EXPECT_EQ(CaptionOf(editor::layoutState.saveButton), "Save");
  EXPECT_EQ(CaptionOf(editor::layoutState.undoButton), "Undo");
  EXPECT_EQ(CaptionOf(editor::layoutState.quitButton), "Quit");

  const auto* first = std::get<const toolkit::CaptionNode*>(editor::layoutState.typeToggle.data);
  // ASSERT ends the test here, because the lines below follow these pointers.
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->caption.View(), "Norm");
  EXPECT_EQ(first->next->caption.View(), "Over");
  EXPECT_EQ(first->next->next, nullptr);
}

TEST_F(LayoutTest, ButtonPictures) {
  const std::vector<std::vector<uint8_t>> tools = {
      {0x00, 0x00, 0x08, 0x00, 0x00}, {0x00, 0x08, 0x1C, 0x08, 0x00},
      {0x00, 0x1C, 0x1C, 0x1C, 0x00}, {0x48, 0x58, 0x50, 0x6A, 0x44},
      {0x08, 0x08, 0x3E, 0x3E, 0x2A}, {0x28, 0x48, 0x3E, 0x3E, 0x2A},
      {0x2A, 0x14, 0x5D, 0x14, 0x2A}, {0x3C, 0x3C, 0x3D, 0x01, 0x0F},
      {0x3C, 0x3C, 0x3F, 0x0F, 0x0F}};
  const std::vector<std::vector<uint8_t>> steps = {{0x08, 0x08, 0x3E, 0x08, 0x08},
                                                   {0x00, 0x00, 0x3E, 0x00, 0x00}};
  for (const auto* bitmap : {&editor::ToolIcons, &editor::StepIcons}) {
    EXPECT_EQ(bitmap->bytesPerRow, 1);
    EXPECT_EQ(bitmap->rows, 5);
  }
  for (size_t f = 0; f < tools.size(); ++f) {
    // A frame is 5 rows of 1 byte, so frame f begins at byte 5 * f; frame 2 is bytes 10 to 14. A
    // change of icon size would need new offsets here as well as new tables.
    EXPECT_EQ(std::vector<uint8_t>(editor::ToolIcons.frames + 5 * f,
                                   editor::ToolIcons.frames + 5 * f + 5),
              tools[f])
        << "tool frame " << f;
  }
  for (size_t f = 0; f < steps.size(); ++f) {
    EXPECT_EQ(std::vector<uint8_t>(editor::StepIcons.frames + 5 * f,
                                   editor::StepIcons.frames + 5 * f + 5),
              steps[f])
        << "step frame " << f;
  }
}

TEST_F(LayoutTest, ToolButtonsFormAKeypadGridAtTheEndOfTheList) {
  struct ToolRow {
    char hotKey;
    int16_t x, y;
  };
  // Keys lie as on a numeric keypad, 7 8 9 on top. Columns are 15 apart and rows 14 apart: tool 4
  // is in column 1, row 1, at 7 + 15 = 22 and 66 + 14 = 80, with key '5'.
  const ToolRow grid[editor::kToolCount] = {{'7', 7, 66},  {'8', 22, 66}, {'9', 37, 66},
                                            {'4', 7, 80},  {'5', 22, 80}, {'6', 37, 80},
                                            {'1', 7, 94},  {'2', 22, 94}, {'3', 37, 94}};
  editor::BuildToolButtons();
  for (int i = 0; i < editor::kToolCount; ++i) {
    const Control& button = editor::layoutState.toolButtons[i];
    SCOPED_TRACE("tool " + std::to_string(i));
    EXPECT_EQ(button.kind, ControlKind::Icon);
    EXPECT_EQ(button.hotKey, static_cast<uint16_t>(grid[i].hotKey));
    EXPECT_EQ(button.x, grid[i].x);
    EXPECT_EQ(button.y, grid[i].y);
    EXPECT_EQ(button.value, i);
    EXPECT_EQ(button.flags, 0x0039);
    EXPECT_EQ(button.span, 0);
    EXPECT_EQ(button.limit, 0);
    EXPECT_TRUE(button.data == ControlData{&editor::ToolIcons});
    EXPECT_TRUE(button.target == ControlTarget{&editor::editorState.currentTool});
  }
  // The whole list: 13 constant controls, then the tools 8 down to 0.
  std::vector<const Control*> list;
  // The bound of 30 ends the walk if the links form a loop; the size check then fails instead of
  // the test hanging.
  for (const Control* c = &editor::layoutState.canvasPicker; c != nullptr && list.size() < 30;
       c = c->next)
    list.push_back(c);
  // 13 constant controls and 9 tools make 22. It must be an ASSERT, since list[13 + i] below would
  // otherwise read past the end of a shorter list.
  ASSERT_EQ(list.size(), 22u);
  for (int i = 0; i < editor::kToolCount; ++i)
    EXPECT_EQ(list[13 + i], &editor::layoutState.toolButtons[8 - i]);
  // The template itself stays as it was.
  EXPECT_EQ(editor::ToolButtonTemplate.x, 7);
  // The buttons differ from the template in position and hot key, so a build that wrote to the
  // template would leave the last button's values in it.
  EXPECT_EQ(editor::ToolButtonTemplate.y, 66);
  EXPECT_EQ(editor::ToolButtonTemplate.hotKey, 0);
}

class LaidOutScreenTest : public editor_test::EditorMachineTest {};

TEST_F(LaidOutScreenTest, FirstDrawingThenNoBevelOnCanvasAndStrip) {
  editor::LayOutEditorScreen();
  EXPECT_EQ(toolkit::toolkitState.currentList, &editor::layoutState.canvasPicker);
  // Painter and strip each gain bit 0x0100 over the table's 0x0201 and 0x0209; the picker has it
  // from the start. The bevel pixels below are there all the same, so the first drawing must come
  // before the bit is set.
  EXPECT_EQ(editor::layoutState.canvasPainter.flags, 0x0301);
  EXPECT_EQ(editor::layoutState.colourStrip.flags, 0x0309);
  EXPECT_EQ(editor::layoutState.canvasPicker.flags, 0x030A);

  const uint8_t* screen = graphics::ScreenFrame();
  // Rows are 320 bytes, so (70, 6) is byte 1990. The int conversion makes a failure print a number
  // instead of a character.
  auto at = [screen](int x, int y) { return int{screen[x + 320 * y]}; };
  // The canvas painter's bevel: light top and left, dark bottom and right.
  EXPECT_EQ(at(70, 6), 7);
  EXPECT_EQ(at(71, 100), 7);
  EXPECT_EQ(at(296, 100), 8);
  EXPECT_EQ(at(150, 195), 8);
  // The canvas itself is not filled: still the background.
  EXPECT_EQ(at(150, 100), 1);
  // The strip's swatches: swatch 0 framed in red, the others not.
  EXPECT_EQ(at(55, 8), 4);
  // Swatch pixels carry screen colours, 16 plus the picture colour: 16 for swatch 0 and 31 for
  // swatch 15.
  EXPECT_EQ(at(58, 10), 16);
  EXPECT_EQ(at(55, 14), 1);
  EXPECT_EQ(at(58, 100), 31);
  // The slider panel behind the colour sliders, and its rings.
  EXPECT_EQ(at(9, 112), 7);
  EXPECT_EQ(at(59, 193), 8);
}

}  // namespace
