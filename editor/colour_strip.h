// The colour strip left of the canvas: sixteen swatches, one per picture
// colour, the selected one framed; a click selects a colour. The three
// colour sliders show the selected colour's levels and edit them, but only
// for the five colours a picture may redefine.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "toolkit/control.h"

namespace editor {

// A swatch is 6 rows high, so a row offset into the strip names its colour.
inline constexpr uint16_t kSwatchHeight = 6;
// The frame around the selected swatch.
inline constexpr uint8_t kSelectedFrameColour = 4;

// The colour of the swatch at a row offset of 0 to 95 below the strip's top.
uint16_t StripColourAt(uint16_t relY);
// True when the colour (its low byte) is one of the five custom colours.
bool SlidersEnabledFor(int16_t colour);
// The flags the three colour sliders carry for that colour.
uint16_t ColourSliderFlags(int16_t colour);

// The strip's pointer handler: selects the colour under the pointer.
void SelectStripColour(uint16_t x, uint16_t y, uint16_t relX, uint16_t relY, toolkit::Control* control);
// The strip's draw handler: slider state, swatches, levels, then the sliders
// and everything after them in the list drawn again.
void DrawColourStrip(toolkit::Control* control, bool pressed);

}  // namespace editor
