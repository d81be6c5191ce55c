/*
 * Holds the editor's controls as one linked list inside layoutState and draws the screen from it.
 * The list runs from the canvas picker through the strip, painter, picture controls, caption
 * buttons and colour sliders to the tool buttons, which are filled in at run time. Most controls
 * act through pointers into editorState or to other controls, so a click changes the state the
 * main loop reads. LayOutEditorScreen must run before the list is used, since the start layout
 * leaves the tool buttons blank.
 */
#include "editor/layout.h"

#include "editor/colour_strip.h"
#include "editor/editor_state.h"
#include "editor/painting/canvas_handlers.h"
#include "graphics/fonts.h"
#include "graphics/frame.h"
#include "graphics/mono_bitmap.h"
#include "graphics/panels.h"
#include "toolkit/control.h"
#include "toolkit/control_drawing.h"

namespace editor {

namespace {

using toolkit::CaptionNode;
using toolkit::Control;
using toolkit::ControlKind;
using toolkit::CustomHandlers;

// The picker and the painter cover the same 224 x 186 pixels and differ in their button: the right
// one picks, the left one paints. RefreshStrip is the draw handler here, so the redraw after a
// pick reaches the strip and not the canvas.
const CustomHandlers PickerHandlers{.onPointer = PickOrSelect, .onDraw = RefreshStrip};
const CustomHandlers StripHandlers{.onPointer = SelectStripColour, .onDraw = DrawColourStrip};
// Without a draw handler, redrawing this control after a stroke leaves the painted picture alone.
const CustomHandlers PainterHandlers{.onPointer = PaintAt, .onDraw = nullptr};

platform::CountedString SaveCaption("Save");
platform::CountedString UndoCaption("Undo");
platform::CountedString QuitCaption("Quit");
const CaptionNode OverCaption{.next = nullptr, .caption = platform::CountedString("Over")};
// Two chained captions for the type toggle, whose limit of 1 gives it the values 0 and 1.
const CaptionNode NormCaption{.next = &OverCaption, .caption = platform::CountedString("Norm")};

// Caption buttons are five characters wide: 40 x 9 pixels in the 8 x 8 font.
constexpr uint16_t kCaptionSpan = 5;
// Shared by Save, Undo and Quit and, through the template, by the tool buttons. The type toggle
// has its own set.
constexpr uint16_t kButtonFlags = toolkit::LeftButton | toolkit::ClickOnly |
                                  toolkit::HotKeyActive | toolkit::ShowsPressed;

// One byte a row, five rows a frame, bit 7 the leftmost pixel.
constexpr std::array<uint8_t, 5 * kToolCount> ToolIconRows = {
    0x00, 0x00, 0x08, 0x00, 0x00,  // dot
    0x00, 0x08, 0x1C, 0x08, 0x00,  // small brush: a small plus
    0x00, 0x1C, 0x1C, 0x1C, 0x00,  // large brush: a 3 x 3 square
    0x48, 0x58, 0x50, 0x6A, 0x44,  // stroke: a freehand squiggle
    0x08, 0x08, 0x3E, 0x3E, 0x2A,  // fill: a bucket
    0x28, 0x48, 0x3E, 0x3E, 0x2A,  // eight-way fill: a bucket with a bent handle
    0x2A, 0x14, 0x5D, 0x14, 0x2A,  // jitter: a scatter of dots
    0x3C, 0x3C, 0x3D, 0x01, 0x0F,  // stamp: two overlapping squares
    0x3C, 0x3C, 0x3F, 0x0F, 0x0F,  // transparent stamp: the squares with a filled join
};
// The order is tied to the step buttons: the next button has value 0 and the plus, the previous
// button value 1 and the minus.
constexpr std::array<uint8_t, 5 * 2> StepIconRows = {
    0x08, 0x08, 0x3E, 0x08, 0x08,  // plus
    0x00, 0x00, 0x3E, 0x00, 0x00,  // minus
};

}  // namespace

// At one byte a row and five rows a frame, frame n starts at byte 5 * n; the stroke icon, frame 3,
// starts at byte 15. The frames must stay in the order of the tool numbers, because a tool
// button's value is its index.
const graphics::MonoBitmap ToolIcons{.bytesPerRow = 1, .rows = 5, .frames = ToolIconRows.data()};
const graphics::MonoBitmap StepIcons{.bytesPerRow = 1, .rows = 5, .frames = StepIconRows.data()};

namespace {

// The controls' program-start fields. They point at each other, so they
// name layoutState itself, never a copy.
const LayoutState kStartLayout{
  .canvasPicker{
      .next = &layoutState.colourStrip, .data = &PickerHandlers,
      .target = &layoutState.colourStrip, .hotKey = kCanvasCode,
      .value = 0, .span = 223, .limit = 185, .x = 72, .y = 8,
      .flags = toolkit::RightButton | toolkit::ClickOnly | toolkit::NoBevel | toolkit::NoFill,
      .kind = ControlKind::Custom},
  .colourStrip{
      .next = &layoutState.canvasPainter, .data = &StripHandlers,
      .target = &editorState.selectedColour, .hotKey = kStripCode,
      .value = 0, .span = 8, .limit = 95, .x = 55, .y = 8,
      .flags = toolkit::LeftButton | toolkit::ClickOnly | toolkit::NoFill,
      .kind = ControlKind::Custom},
  .canvasPainter{
      .next = &layoutState.previousButton, .data = &PainterHandlers,
      .target = nullptr, .hotKey = kCanvasCode,
      .value = 0, .span = 223, .limit = 185, .x = 72, .y = 8,
      .flags = toolkit::LeftButton | toolkit::NoFill, .kind = ControlKind::Custom},
  .previousButton{
      .next = &layoutState.nextButton, .data = &StepIcons,
      .target = &layoutState.pictureSlider, .hotKey = '-',
      .value = 1, .span = 0, .limit = 0, .x = 305, .y = 12,
      .flags = toolkit::LeftButton | toolkit::HotKeyActive | toolkit::ShowsPressed |
               toolkit::StepDown | toolkit::ActOnTarget,
      .kind = ControlKind::Icon},
  .nextButton{
      .next = &layoutState.pictureSlider, .data = &StepIcons,
      .target = &layoutState.pictureSlider, .hotKey = '+',
      .value = 0, .span = 0, .limit = 0, .x = 305, .y = 180,
      .flags = toolkit::LeftButton | toolkit::HotKeyActive | toolkit::ShowsPressed |
               toolkit::StepUp | toolkit::ActOnTarget,
      .kind = ControlKind::Icon},
  .pictureSlider{
      .next = &layoutState.saveButton, .data = nullptr,
      .target = &editorState.currentPicture, .hotKey = kPictureSliderCode,
      .value = 0, .span = 150, .limit = 150, .x = 305, .y = 25, .flags = toolkit::LeftButton,
      .kind = ControlKind::VSlider},
  .saveButton{
      .next = &layoutState.undoButton, .data = &SaveCaption,
      .target = nullptr, .hotKey = 'S', .value = 0,
      .span = kCaptionSpan, .limit = 0, .x = 7, .y = 10, .flags = kButtonFlags,
      .kind = ControlKind::CaptionButton},
  .undoButton{
      .next = &layoutState.quitButton, .data = &UndoCaption,
      .target = nullptr, .hotKey = 'U', .value = 0,
      .span = kCaptionSpan, .limit = 0, .x = 7, .y = 24, .flags = kButtonFlags,
      .kind = ControlKind::CaptionButton},
  .quitButton{
      .next = &layoutState.typeToggle, .data = &QuitCaption,
      .target = nullptr, .hotKey = 'Q', .value = 0,
      .span = kCaptionSpan, .limit = 0, .x = 7, .y = 38, .flags = kButtonFlags,
      .kind = ControlKind::CaptionButton},
  // No HotKeyActive: the type toggle answers only to the mouse.
  .typeToggle{
      .next = &layoutState.redSlider, .data = &NormCaption,
      .target = nullptr, .hotKey = 'O', .value = 0,
      .span = kCaptionSpan, .limit = 1, .x = 7, .y = 52,
      .flags = toolkit::LeftButton | toolkit::ClickOnly | toolkit::StepUp | toolkit::Cycle,
      .kind = ControlKind::CaptionButton},
  .redSlider{
      .next = &layoutState.greenSlider, .data = nullptr,
      .target = &editorState.redLevel, .hotKey = kColourSliderCode,
      .value = 0, .span = 63, .limit = 63, .x = 15, .y = 125,
      .flags = toolkit::LeftButton | toolkit::Disabled, .kind = ControlKind::VSlider},
  .greenSlider{
      .next = &layoutState.blueSlider, .data = nullptr,
      .target = &editorState.greenLevel, .hotKey = kColourSliderCode,
      .value = 0, .span = 63, .limit = 63, .x = 30, .y = 125,
      .flags = toolkit::LeftButton | toolkit::Disabled, .kind = ControlKind::VSlider},
  .blueSlider{
      .next = &layoutState.toolButtons[kToolCount - 1], .data = nullptr,
      .target = &editorState.blueLevel, .hotKey = kColourSliderCode,
      .value = 0, .span = 63, .limit = 63, .x = 45, .y = 125,
      .flags = toolkit::LeftButton | toolkit::Disabled, .kind = ControlKind::VSlider},
  .toolButtons{},
};

}  // namespace

// Not constinit: the blue slider's start field indexes the tool buttons,
// which only some compilers take as a constant.
LayoutState layoutState = kStartLayout;

// What the tool buttons have in common. They share one target, currentTool, and are told apart by
// their values; x and y are the top left corner of their grid.
const Control ToolButtonTemplate{
    .next = nullptr, .data = &ToolIcons, .target = &editorState.currentTool, .hotKey = 0,
    .value = 0, .span = 0, .limit = 0, .x = 7, .y = 66, .flags = kButtonFlags,
    .kind = ControlKind::Icon};

// Fills the tool buttons in the order of kTools, so button i stands for tool i in its value, hot
// key and icon. It must run before the list is walked, because the blue slider already points to
// the last button.
void BuildToolButtons() {
  for (int i = 0; i < kToolCount; ++i) {
    Control& button = layoutState.toolButtons[i];
    // Copies the whole template first, so a second call starts from the same corner and does not
    // add the offsets twice.
    button = ToolButtonTemplate;
    // Links backwards: the blue slider leads to button 8, that one to 7, and so on down to button
    // 0, which ends the whole list.
    button.next = i == 0 ? nullptr : &layoutState.toolButtons[i - 1];
    // Three columns 15 pixels apart and rows 14 pixels apart. Tool 5 is in column 2 of row 1, so
    // it lands at x 7 + 30 = 37 and y 66 + 14 = 80.
    button.x = static_cast<int16_t>(button.x + 15 * (i % 3));
    button.y = static_cast<int16_t>(button.y + 14 * (i / 3));
    button.value = static_cast<uint16_t>(i);
    button.hotKey = static_cast<uint8_t>(kTools[i].hotKey);
  }
}

// Draws what belongs to no control. It clears the whole frame, so it has to come before the
// controls are drawn.
void DrawFixedDecoration() {
  graphics::ClearFrame(1);
  graphics::DrawPanel(10, 113, 48, 79, 7, 8, toolkit::toolkitState.faceColour, 2);
  // With characters 8 pixels wide the letters start at x 14, 30 and 46, above the sliders at 15,
  // 30 and 45.
  graphics::DrawShadowText(platform::CountedString("R G B"), 14, 113, 14, 8);
}

// Builds and draws the whole screen once. The tool buttons are built before the list is drawn, as
// they would otherwise be blank controls.
void LayOutEditorScreen() {
  DrawFixedDecoration();
  BuildToolButtons();
  toolkit::toolkitState.currentList = &layoutState.canvasPicker;
  // This first draw still gives the painter and the strip their bevels, as NoBevel is set on them
  // only afterwards. The picker, which shares the painter's rectangle, has had the flag from the
  // start.
  toolkit::DrawControlList(&layoutState.canvasPicker);
  // The event loop redraws a control after every activation; these two must
  // then draw only their handlers, not a bevel over the picture's edge.
  layoutState.canvasPainter.flags |= toolkit::NoBevel;
  layoutState.colourStrip.flags |= toolkit::NoBevel;
}

// The copied pointers stay valid because they name layoutState itself. The tool buttons become
// blank and the two added NoBevel flags are gone, so LayOutEditorScreen has to run again before
// the controls are used.
void ResetLayout() { layoutState = kStartLayout; }

}  // namespace editor
