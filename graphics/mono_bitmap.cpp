/*
 * Paints one-bit pictures by reading the source bytes strictly in order and storing the colour for
 * each set bit. The DrawBitmap forms unpack a MonoBitmap and end in DrawMonoBitmap, which text
 * drawing calls directly.
 */
#include "graphics/mono_bitmap.h"

#include "graphics/pixel_runs.h"

namespace graphics {

void DrawMonoBitmap(FrameSpan target, const uint8_t* bits, uint16_t frame, uint16_t x, uint16_t y,
                    uint8_t colour, uint16_t bytesPerRow, uint16_t rows) {
  const auto rowBytes = static_cast<uint8_t>(bytesPerRow);
  // With 8 rows of 1 byte, frame 65 starts at 65 x 8 = 520.
  const auto frameStart = static_cast<uint16_t>(uint32_t{frame} * rows * rowBytes);
  const uint8_t* source = bits + frameStart;
  uint8_t* const segment = target.data();
  uint16_t rowStart = FrameOffset(x, y);
  for (uint16_t row = 0; row < rows; ++row) {
    uint16_t offset = rowStart;
    for (uint8_t column = 0; column < rowBytes; ++column) {
      const uint8_t byte = *source++;
      // Shifting out bit 0 leaves the mask 0, which ends the byte after eight pixels.
      for (uint8_t mask = 0x80; mask != 0; mask >>= 1) {
        if (byte & mask) segment[offset] = colour;
        // Clear bits advance too, keeping later pixels in their columns.
        ++offset;
      }
    }
    rowStart = static_cast<uint16_t>(rowStart + platform::kFrameWidth);
  }
}

void DrawBitmap(FrameSpan target, const MonoBitmap& bitmap, uint16_t frame, uint16_t x, uint16_t y,
                uint8_t colour) {
  DrawMonoBitmap(target, bitmap.frames, frame, x, y, colour, bitmap.bytesPerRow, bitmap.rows);
}

void DrawBitmap(const MonoBitmap& bitmap, uint16_t frame, uint16_t x, uint16_t y, uint8_t colour) {
  DrawBitmap(DrawTargetSegment(), bitmap, frame, x, y, colour);
}

}  // namespace graphics
