/*
 * Builds bevels from the line primitives and panels from a bevel plus a filled rectangle. Rings
 * lie wholly outside the inner area, so the fill never overwrites them. The forms without a frame
 * look up the DrawTarget once and pass it down.
 */
#include "graphics/panels.h"

#include "graphics/primitives.h"

namespace graphics {

void DrawBevel(FrameSpan frame, uint16_t x, uint16_t y, uint16_t dx, uint16_t dy, uint8_t light,
               uint8_t dark, int16_t rings) {
  // The counter is wider than `rings`, so it can pass 32,767 and end the loop.
  for (int32_t i = 1; i <= rings; ++i) {
    const auto ring = static_cast<uint16_t>(i);
    const auto left = static_cast<uint16_t>(x - ring);
    const auto top = static_cast<uint16_t>(y - ring);
    const auto right = static_cast<uint16_t>(x + dx + ring);
    const auto bottom = static_cast<uint16_t>(y + dy + ring);
    // For x = 10, dx = 20 and ring 1 the top covers columns 9 to 30, leaving column 31, the
    // top-right corner, to the dark right side.
    DrawHLine(frame, left, top, static_cast<uint16_t>(dx + 2 * ring), light);
    DrawHLine(frame, left, bottom, static_cast<uint16_t>(dx + 2 * ring + 1), dark);
    // The left side goes after the bottom so that the bottom-left corner is light.
    DrawVLine(frame, left, top, static_cast<uint16_t>(dy + 2 * ring + 1), light);
    DrawVLine(frame, right, top, static_cast<uint16_t>(dy + 2 * ring), dark);
  }
}

void DrawBevel(uint16_t x, uint16_t y, uint16_t dx, uint16_t dy, uint8_t light, uint8_t dark,
               int16_t rings) {
  DrawBevel(DrawTargetSegment(), x, y, dx, dy, light, dark, rings);
}

void DrawPanel(FrameSpan frame, uint16_t x, uint16_t y, uint16_t dx, uint16_t dy, uint8_t light,
               uint8_t dark, uint8_t fill, int16_t rings) {
  DrawBevel(frame, x, y, dx, dy, light, dark, rings);
  FillRect(frame, x, y, static_cast<uint16_t>(x + dx), static_cast<uint16_t>(y + dy), fill);
}

void DrawPanel(uint16_t x, uint16_t y, uint16_t dx, uint16_t dy, uint8_t light, uint8_t dark,
               uint8_t fill, int16_t rings) {
  DrawPanel(DrawTargetSegment(), x, y, dx, dy, light, dark, fill, rings);
}

}  // namespace graphics
