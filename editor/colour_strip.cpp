/*
 * Keeps the selected colour, the swatches and the three colour sliders in step. The pointer
 * handler only stores the clicked colour in editorState; the draw handler then derives the rest
 * from it: slider flags, the framed swatch and the levels read back from the screen's colours. The
 * sliders therefore match a new selection only once the strip has been drawn again.
 */
#include "editor/colour_strip.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "editor/layout.h"
#include "graphics/frame.h"
#include "graphics/panels.h"
#include "resource/record_colours.h"
#include "toolkit/control.h"
#include "toolkit/control_drawing.h"

namespace editor {

namespace {

// The screen colour that shows a picture colour; -16 wraps to entry 0.
uint8_t ScreenColourOf(int16_t colour) { return static_cast<uint8_t>(kPictureBase + colour); }

// Replaces the level and keeps the high byte: 0x0120 with level 63 becomes 0x013F.
void SetLowByte(uint16_t& word, uint8_t level) {
  word = static_cast<uint16_t>((word & 0xFF00) | level);
}

}  // namespace

// Rows 0 to 5 give 0 and row 95 gives 15. Nothing is clamped, so row 96 would give 16.
uint16_t StripColourAt(uint16_t relY) { return relY / kSwatchHeight; }

bool SlidersEnabledFor(int16_t colour) {
  const uint8_t low = static_cast<uint8_t>(colour);
  return std::find(resource::CustomColourSlots.begin(), resource::CustomColourSlots.end(), low) !=
         resource::CustomColourSlots.end();
}

uint16_t ColourSliderFlags(int16_t colour) {
  return SlidersEnabledFor(colour) ? toolkit::LeftButton
                                   : static_cast<uint16_t>(toolkit::LeftButton | toolkit::Disabled);
}

void SelectStripColour(uint16_t, uint16_t, uint16_t, uint16_t relY, toolkit::Control*) {
  editorState.selectedColour = static_cast<int16_t>(StripColourAt(relY));
}

void DrawColourStrip(toolkit::Control* control, bool) {
  const uint16_t sliderFlags = ColourSliderFlags(editorState.selectedColour);
  layoutState.redSlider.flags = sliderFlags;
  layoutState.greenSlider.flags = sliderFlags;
  layoutState.blueSlider.flags = sliderFlags;

  for (uint16_t i = 0; i < 16; ++i) {
    // The mask maps -16 to swatch 0. The other swatches get the face colour, which paints over an
    // earlier selection's frame.
    const uint8_t frame = i == (editorState.selectedColour & 15) ? kSelectedFrameColour
                                                                 : toolkit::toolkitState.faceColour;
    graphics::DrawPanel(static_cast<uint16_t>(control->x + 1),
                        static_cast<uint16_t>(control->y + kSwatchHeight * i + 1), 6, 3, frame,
                        frame, static_cast<uint8_t>(kPictureBase + i), 1);
  }

  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  graphics::GetColour(ScreenColourOf(editorState.selectedColour), red, green, blue);
  SetLowByte(editorState.redLevel, red);
  SetLowByte(editorState.greenLevel, green);
  SetLowByte(editorState.blueLevel, blue);
  layoutState.redSlider.value = editorState.redLevel;
  layoutState.greenSlider.value = editorState.greenLevel;
  layoutState.blueSlider.value = editorState.blueLevel;

  // Comes last because it draws from the flags and values set above.
  toolkit::DrawControlList(&layoutState.redSlider);
}

}  // namespace editor
