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

extern toolkit::Control& CanvasPicker;
extern toolkit::Control& ColourStrip;
extern toolkit::Control& CanvasPainter;
extern toolkit::Control& PreviousButton;
extern toolkit::Control& NextButton;
extern toolkit::Control& PictureSlider;
extern toolkit::Control& SaveButton;
extern toolkit::Control& UndoButton;
extern toolkit::Control& QuitButton;
extern toolkit::Control& TypeToggle;
extern toolkit::Control& RedSlider;
extern toolkit::Control& GreenSlider;
extern toolkit::Control& BlueSlider;
// Button i chooses painting tool i; the list holds them in the order 8 to 0.
extern std::array<toolkit::Control, kToolCount>& ToolButtons;
// What every tool button starts as before BuildToolButtons places it.
extern const toolkit::Control ToolButtonTemplate;

// Nine 8 x 5 frames, one per tool, and the plus and minus of the step buttons.
extern const graphics::MonoBitmap ToolIcons;
extern const graphics::MonoBitmap StepIcons;

// Copies the template into the nine tool buttons, places them on a 3 x 3
// grid, gives each its tool number and hot key and chains them 8, 7 ... 0
// behind BlueSlider.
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
