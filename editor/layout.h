// The editor's one screen: the fixed decoration and the 22 controls, chained
// into the list that is the toolkit's current list for the whole run. In list
// order (drawn in this order, hit-tested in this order): the two canvas
// controls with the colour strip between them, the picture stepping buttons
// and slider, Save, Undo, Quit, the type toggle, the three colour sliders and
// the nine tool buttons, which are built at start-up.
#pragma once

#include <array>
#include <cstdint>

#include "editor/painting/tools.h"
#include "graphics/mono_bitmap.h"
#include "toolkit/control.h"

namespace editor {

// Hot keys of the controls that no key is meant to reach: they only tell the
// main loop which control was activated.
inline constexpr uint8_t kStripCode = 251;
inline constexpr uint8_t kCanvasCode = 252;
inline constexpr uint8_t kPictureSliderCode = 253;
inline constexpr uint8_t kColourSliderCode = 254;

// The screen's controls in list order, in one struct so that a reset is one
// assignment. Their start fields point at each other, so they live in
// layoutState alone.
struct LayoutState {
  toolkit::Control canvasPicker;
  toolkit::Control colourStrip;
  toolkit::Control canvasPainter;
  toolkit::Control previousButton;
  toolkit::Control nextButton;
  toolkit::Control pictureSlider;
  toolkit::Control saveButton;
  toolkit::Control undoButton;
  toolkit::Control quitButton;
  toolkit::Control typeToggle;
  toolkit::Control redSlider;
  toolkit::Control greenSlider;
  toolkit::Control blueSlider;
  // Button i chooses painting tool i; the list holds them in the order 8 to 0.
  std::array<toolkit::Control, kToolCount> toolButtons{};
};

extern LayoutState layoutState;

// What every tool button starts as before BuildToolButtons places it.
extern const toolkit::Control ToolButtonTemplate;

// Nine 8 x 5 frames, one per tool, and the plus and minus of the step buttons.
extern const graphics::MonoBitmap ToolIcons;
extern const graphics::MonoBitmap StepIcons;

// Copies the template into the nine tool buttons, places them on a 3 x 3
// grid, gives each its tool number and hot key and chains them 8, 7 ... 0
// behind the blue slider.
void BuildToolButtons();

// Draws what never changes: the background, the panel behind the colour
// sliders and the letters R G B over them.
void DrawFixedDecoration();

// The editor's screen as start-up lays it out: the decoration, the tool
// buttons, the list made current and drawn, and then NoBevel on the canvas
// painter and the strip, whose bevels are on the screen from now on.
void LayOutEditorScreen();

// Every control back to its program-start fields (the tool buttons unbuilt).
void ResetLayout();

}  // namespace editor
