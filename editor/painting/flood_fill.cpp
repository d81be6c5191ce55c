#include "editor/painting/flood_fill.h"

#include <span>

#include "editor/painting/screen_words.h"
#include "platform/pc/display.h"

namespace editor {

namespace {

constexpr uint16_t kRow = platform::kFrameWidth;

// The block whose bottom-right pixel is at p, as two words.
void FillBlock(uint8_t* segment, uint16_t p, uint16_t pair) {
  WriteScreenWord(segment, static_cast<uint16_t>(p - 1), pair);
  WriteScreenWord(segment, static_cast<uint16_t>(p - kRow - 1), pair);
}

}  // namespace

void FloodFillBlocks(graphics::FrameSpan frame, uint16_t x, uint16_t y, uint8_t colour,
                     bool eightWay) {
  uint8_t* const segment = frame.data();
  uint16_t p = static_cast<uint16_t>(x + kRow * y);
  const uint8_t old = segment[p];
  if (old == colour) return;

  const uint16_t pair = ColourPair(colour);
  FillBlock(segment, p, pair);

  const std::span<const int16_t> walk =
      eightWay ? std::span<const int16_t>(FillWalk8) : std::span<const int16_t>(FillWalk4);

  // nextStep[d] is the walk entry level d + 1 tries next. Every level stands
  // on a block it has filled, and p always returns to that block when the
  // level's walk is done, so the parent's walk goes on from there.
  std::array<uint8_t, kFillStackLevels> nextStep;
  uint16_t depth = 1;
  nextStep[0] = 0;
  for (;;) {
    uint8_t& step = nextStep[depth - 1];
    if (step >= walk.size()) {
      --depth;
      if (depth == 0) return;
      ++nextStep[depth - 1];
      continue;
    }
    p = static_cast<uint16_t>(p + walk[step]);
    if (segment[p] != old) {
      ++step;
      continue;
    }
    FillBlock(segment, p, pair);
    if (depth < kFillStackLevels) {
      ++depth;
      nextStep[depth - 1] = 0;
    } else {
      ++step;
    }
  }
}

}  // namespace editor
