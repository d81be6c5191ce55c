// What the painting tools keep between calls: the stroke in progress, the
// corner of the rectangle being selected and the last grabbed rectangle.
#pragma once

#include <array>
#include <cstdint>

namespace editor {

// Room for the largest rectangle, 112 x 93, and the extra row a grab writes.
inline constexpr uint16_t kClipboardSize = 10622;

// A left-button drag is in progress. Set by every PaintAt, cleared by the
// main loop's idle code.
extern bool StrokeActive;
// The point of the last PaintAt.
extern int16_t LastX;
extern int16_t LastY;
// Corner block of the rectangle being selected. There is an anchor only
// while AnchorX lies on the canvas; the idle code moves it off.
extern int16_t AnchorX;
extern int16_t AnchorY;
// Size in picture pixels of the rectangle in the clipboard; empty while
// either is 0.
extern int16_t ClipWidth;
extern int16_t ClipHeight;
// The last grabbed rectangle in screen colours, one byte a picture pixel,
// row stride ClipWidth.
extern std::array<uint8_t, kClipboardSize> Clipboard;

// True while the clipboard holds a rectangle.
bool ClipboardFilled();

// True when a width x height rectangle, with the extra row a transfer
// reaches, fits in the clipboard and in the picture sizes the scaled
// transfers take (1 to 255).
bool ClipboardHolds(int16_t width, int16_t height);

// Back to the program-start values: all zero, clipboard empty.
void ResetPaintingState();

}  // namespace editor
