// Pictures moved between picture buffers and a frame at another size, with
// fixed-point steps worked out once per call.
//
// A picture buffer holds one byte a pixel, rows with no gap, so pixel (u, v)
// is at v x pictureWidth + u; offsets into it are 16-bit. Both transfers use
// the frame they are handed and clip nothing; the forms without a frame use
// the ScreenFrame itself, whatever the DrawTarget is.
//
// Rows 0 to lastRow below y are transferred: lastRow + 1 rows. The picture
// rows reached can include row pictureHeight, one past the picture (exactly
// when lastRow divides pictureHeight x 256), so the buffer needs a spare row.
#pragma once

#include <cstdint>

#include "graphics/frame.h"

namespace graphics {

// Draws the picture into `width` columns and lastRow + 1 rows from (x, y).
// Steps are (pictureWidth x 256) div width and (pictureHeight x 256) div
// lastRow, in 16 bits; picture sizes are 1 to 255. A taper narrows the part
// of each row taken in, a little more every row; 0 for a plain rectangle.
// With `transparent`, picture bytes 0 leave the screen as it is. A width or
// lastRow of 0 draws nothing.
void DrawScaled(FrameSpan frame, const uint8_t* picture, uint16_t x, uint16_t y, uint16_t width,
                uint16_t lastRow, uint16_t pictureWidth, uint16_t pictureHeight, uint16_t taper,
                bool transparent);
void DrawScaled(const uint8_t* picture, uint16_t x, uint16_t y, uint16_t width, uint16_t lastRow,
                uint16_t pictureWidth, uint16_t pictureHeight, uint16_t taper, bool transparent);

// Reads `width` columns and lastRow + 1 rows from (x, y) into the picture at
// pictureWidth x pictureHeight. Where several screen pixels land on one
// picture pixel the last (rightmost, lowest) stays; picture pixels that none
// lands on keep their values. A width or lastRow of 0 reads nothing.
void GrabScaled(ConstFrameSpan frame, uint8_t* picture, uint16_t x, uint16_t y, uint16_t width,
                uint16_t lastRow, uint16_t pictureWidth, uint16_t pictureHeight);
void GrabScaled(uint8_t* picture, uint16_t x, uint16_t y, uint16_t width, uint16_t lastRow,
                uint16_t pictureWidth, uint16_t pictureHeight);

}  // namespace graphics
