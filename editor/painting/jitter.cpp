#include "editor/painting/jitter.h"

#include "editor/painting/screen_words.h"
#include "platform/pc/display.h"
#include "platform/pc/random.h"

namespace editor {

namespace {

constexpr uint16_t kRow = platform::kFrameWidth;

// A random offset from -(range div 2) to range - 1 - range div 2.
int16_t RandomOffset(uint16_t range) {
  return static_cast<int16_t>(platform::Random(range) - range / 2);
}

// The top-left offset of a block chosen around the block at (x, y): the
// column first, then the row.
uint16_t ChooseBlock(uint16_t x, uint16_t y, uint16_t rangeX, uint16_t rangeY) {
  const int16_t dx = RandomOffset(rangeX);
  const int16_t dy = RandomOffset(rangeY);
  return static_cast<uint16_t>(x + kRow * y + 2 * dx + 2 * kRow * dy);
}

// Each block takes the top row of the other in both of its rows.
void SwapBlocks(uint8_t* segment, uint16_t a, uint16_t b) {
  const uint16_t keptB = ReadScreenWord(segment, b);
  const uint16_t topA = ReadScreenWord(segment, a);
  WriteScreenWord(segment, b, topA);
  WriteScreenWord(segment, static_cast<uint16_t>(b + kRow), topA);
  WriteScreenWord(segment, a, keptB);
  WriteScreenWord(segment, static_cast<uint16_t>(a + kRow), keptB);
}

}  // namespace

void JitterBlocks(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint16_t rangeX,
                  uint16_t rangeY, uint16_t count) {
  uint8_t* const segment = frame.data();
  for (uint16_t swap = 0; swap < count; ++swap) {
    const uint16_t a = ChooseBlock(x, y, rangeX, rangeY);
    const uint16_t b = ChooseBlock(x, y, rangeX, rangeY);
    SwapBlocks(segment, a, b);
  }
}

}  // namespace editor
