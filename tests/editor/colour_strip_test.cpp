/*
 * Checks the editor's colour strip: which swatch a row belongs to, which colours have working
 * sliders, and what drawing the strip leaves in the frame, the levels and the sliders. The code
 * under test works on the global editorState and layoutState, so the tests set the selected colour
 * first and read the results back from there. The drawing tests also need a running machine for
 * the colour table and the frame, which their fixture starts.
 */
#include "editor/colour_strip.h"

#include <gtest/gtest.h>

#include "editor/layout.h"
#include "graphics/frame.h"
#include "tests/editor/editor_machine_support.h"
#include "toolkit/control.h"

namespace {

TEST(StripSelection, EachSwatchIsSixRows) {
  struct Case {
    uint16_t y;
    int16_t colour;
  };
  // Swatch n begins at row 8 + 6n, and the cases sit on both sides of the borders: (13 - 8) / 6 is
  // 0, (14 - 8) / 6 is 1 and (103 - 8) / 6 is 15.
  for (const Case c : {Case{8, 0}, Case{13, 0}, Case{14, 1}, Case{55, 7}, Case{56, 8},
                       Case{97, 14}, Case{98, 15}, Case{103, 15}}) {
    // A value that no case expects, so a call that selects nothing cannot pass on the pick of the
    // case before.
    editor::editorState.selectedColour = -16;
    // The last two numbers are the same point measured from the strip's corner at (55, 8).
    editor::SelectStripColour(59, c.y, 4, static_cast<uint16_t>(c.y - 8),
                              &editor::layoutState.colourStrip);
    EXPECT_EQ(editor::editorState.selectedColour, c.colour) << "y " << c.y;
  }
  // No fixture cleans up after this test, so it must not leave its selection to the next one.
  editor::ResetEditorState();
}

TEST(SliderEnabling, OnlyTheFiveCustomColours) {
  for (int16_t colour = -16; colour <= 15; ++colour) {
    const bool custom =
        colour == 2 || colour == 4 || colour == 8 || colour == 10 || colour == 12;
    EXPECT_EQ(editor::SlidersEnabledFor(colour), custom) << "colour " << colour;
    // The two values differ in bit 0x40, which is set where the sliders are disabled.
    EXPECT_EQ(editor::ColourSliderFlags(colour), custom ? 0x0001 : 0x0041) << "colour " << colour;
  }
}

class ColourStripDrawingTest : public editor_test::EditorMachineTest {
 protected:
  static int At(int x, int y) { return graphics::ScreenFrame()[x + 320 * y]; }
};

TEST_F(ColourStripDrawingTest, CustomColourFramedWithSlidersEnabledAtItsLevels) {
  // Colour 8 of the picture is entry 16 + 8 = 24 of the colour table. Three different levels make
  // swapped channels show.
  graphics::SetColour(24, 10, 20, 30);
  editor::editorState.selectedColour = 8;
  editor::DrawColourStrip(&editor::layoutState.colourStrip, false);

  EXPECT_EQ(editor::editorState.redLevel, 10);
  EXPECT_EQ(editor::editorState.greenLevel, 20);
  EXPECT_EQ(editor::editorState.blueLevel, 30);
  for (const toolkit::Control* slider :
       {&editor::layoutState.redSlider, &editor::layoutState.greenSlider,
        &editor::layoutState.blueSlider}) {
    EXPECT_EQ(slider->flags, 0x0001);
  }
  EXPECT_EQ(editor::layoutState.redSlider.value, 10);
  EXPECT_EQ(editor::layoutState.greenSlider.value, 20);
  EXPECT_EQ(editor::layoutState.blueSlider.value, 30);

  // Swatch 8 from (55, 56) to (63, 61): a red frame round a face of colour 24.
  for (int x = 55; x <= 63; ++x) {
    EXPECT_EQ(At(x, 56), 4);
    EXPECT_EQ(At(x, 61), 4);
  }
  for (int y = 57; y <= 60; ++y) {
    EXPECT_EQ(At(55, y), 4);
    EXPECT_EQ(At(63, y), 4);
    for (int x = 56; x <= 62; ++x) EXPECT_EQ(At(x, y), 24);
  }
  // Every other swatch is framed in the face colour.
  EXPECT_EQ(At(55, 8), 1);
  // Row 62 is 8 + 6 * 9, the top of swatch 9, directly below the selected one.
  EXPECT_EQ(At(55, 62), 1);
  // The thumb of the red slider sits 10 rows below its top, in the ink colour.
  EXPECT_EQ(At(15, 135), toolkit::toolkitState.textColour);
}

TEST_F(ColourStripDrawingTest, PickOfColourZeroFramesSwatchZeroAndShowsEntryZero) {
  graphics::SetColour(0, 5, 6, 7);
  // The selection is an offset from entry 16, so -16 stands for entry 0 itself, while 0 would
  // stand for entry 16.
  editor::editorState.selectedColour = -16;
  editor::DrawColourStrip(&editor::layoutState.colourStrip, false);
  EXPECT_EQ(At(55, 8), 4);
  EXPECT_EQ(editor::editorState.redLevel, 5);
  EXPECT_EQ(editor::editorState.greenLevel, 6);
  EXPECT_EQ(editor::editorState.blueLevel, 7);
  EXPECT_EQ(editor::layoutState.redSlider.flags, 0x0041);
  // Disabled sliders are drawn in the dark colour.
  EXPECT_EQ(At(15, 125 + 5), toolkit::toolkitState.darkColour);
}

}  // namespace
