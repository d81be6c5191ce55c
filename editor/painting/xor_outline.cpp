/*
 * Outlines a rectangle in the frame by inverting 2 x 2 blocks, XorRectangle laying its four sides
 * as runs of XorBlockRun.
 */
#include "editor/painting/xor_outline.h"

#include "editor/painting/canvas_area.h"
#include "editor/painting/screen_words.h"
#include "platform/pc/display.h"

namespace editor {

namespace {

constexpr uint16_t kRow = platform::kFrameWidth;
constexpr uint8_t kInvertMask = 0x7F;

}  // namespace

void XorBlockRun(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint16_t n, bool horizontal) {
  uint8_t* const segment = frame.data();
  const uint16_t step = horizontal ? 2 : 2 * kRow;
  uint16_t topLeft = static_cast<uint16_t>(OddCoordinate(x) - 1 + kRow * (OddCoordinate(y) - 1));
  for (uint16_t block = 0; block < n; ++block) {
    const auto bottomLeft = static_cast<uint16_t>(topLeft + kRow);
    // One pixel decides all four, so a second pass restores only a block of a single colour: 5
    // becomes 0x7A, then 5 again.
    const uint16_t pair = ColourPair(static_cast<uint8_t>(segment[bottomLeft] ^ kInvertMask));
    WriteScreenWord(segment, topLeft, pair);
    WriteScreenWord(segment, bottomLeft, pair);
    topLeft = static_cast<uint16_t>(topLeft + step);
  }
}

// With w = 3 the top run covers x, x + 2 and x + 4; the right side supplies the block at x + 6.
void XorRectangle(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
  XorBlockRun(frame, x, y, w, true);
  XorBlockRun(frame, x, y, h, false);
  XorBlockRun(frame, x, static_cast<uint16_t>(y + 2 * h), w, true);
  XorBlockRun(frame, static_cast<uint16_t>(x + 2 * w), y, h, false);
}

}  // namespace editor
