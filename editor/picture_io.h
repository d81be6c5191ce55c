// Moving the picture being edited between its record and the canvas, where
// it is edited at double size, every picture pixel a 2 x 2 block.
#pragma once

#include <cstdint>

namespace editor {

// The canvas: (72, 8) to (295, 193), 224 x 186 pixels.
inline constexpr uint16_t kCanvasX = 72;
inline constexpr uint16_t kCanvasY = 8;
inline constexpr uint16_t kCanvasWidth = 224;
inline constexpr uint16_t kCanvasLastRow = 185;

// Reads record editorState.currentPicture, decodes it at base 16, loads its
// colours, sets the type toggle from its type and draws it on the canvas,
// then the strip (and with it the sliders) and the toggle. Unsaved work is
// dropped.
void LoadCurrentPicture();

// Grabs the canvas at half size, encodes it into editorState.recordBuffer,
// takes the custom colours back from the colour table, writes the record as
// number editorState.currentPicture and puts it on stable storage. Returns
// false when the positioning, the write or the flush failed; the screen, the
// colour table and editorState.recordBuffer keep the work either way.
bool SaveCurrentPicture();

// The type the toggle's caption stands for: "Norm" or "Over".
uint16_t PictureTypeForToggle(uint16_t toggleValue);
// The toggle's caption for a record's type: "Norm" only for exactly 105.
uint16_t ToggleValueForType(uint16_t pictureType);

}  // namespace editor
