/*
 * Plays the effect by alternating two kinds of work on the screen: random pixel swaps in a window,
 * then the sprite drawn over the middle. The window and the swap count come from the stage before
 * it grows, the sprite's size from the stage after. Both parts draw from the same random source,
 * so the number and order of draws affect everything that follows.
 */
#include "viewer/explosion.h"

#include <utility>

#include "graphics/frame.h"
#include "graphics/scaled_transfer.h"
#include "platform/pc/display.h"
#include "platform/pc/random.h"

namespace viewer {

namespace {

// Positions and offsets are 16-bit and wrap at 65,536.
constexpr uint16_t Wrap16(uint32_t value) { return static_cast<uint16_t>(value); }

// One random screen position of the window, as an offset into the segment.
uint16_t DrawPosition(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  const uint16_t rx = platform::Random(width);
  const uint16_t ry = platform::Random(height);
  // May go below zero and wrap: ry 0 with height 8 gives 65,532, and the sum below, wrapped again,
  // lands four rows up.
  const uint16_t row = Wrap16(uint32_t{ry} - height / 2);
  return Wrap16(x + uint32_t{platform::kFrameWidth} * y + uint32_t{platform::kFrameWidth} * row +
                rx - width / 2);
}

bool OnScreen(uint16_t offset) { return offset < platform::kFrameSize; }

uint16_t SpriteSide(uint16_t stage, uint32_t scale) {
  // Integer division holds the size for four stage values at a time. Stage 800 with scale 240
  // gives 200 * 240 / 200 + 1 = 241.
  const uint32_t t = stage / 4;
  return Wrap16(t * scale / 200 + 1);
}

}  // namespace

void DrawCentredScaled(const resource::ImagePixels& picture, uint16_t centreX, uint16_t centreY,
                       uint16_t width, uint16_t lastRow, uint16_t pictureWidth,
                       uint16_t pictureHeight, uint16_t taper, bool transparent) {
  const uint16_t x = Wrap16(uint32_t{centreX} - width / 2);
  const uint16_t y = Wrap16(uint32_t{centreY} - lastRow / 2);
  graphics::DrawScaled(picture.data(), x, y, width, lastRow, pictureWidth, pictureHeight, taper,
                       transparent);
}

void ScatterPixels(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t count,
                   ExplosionObserver* observer) {
  uint8_t* const screen = graphics::ScreenFrame();
  for (uint16_t swap = 0; swap < count; ++swap) {
    // The partner q is the draw before p in this swap; before the first
    // draw it counts as 0, and offset 0 is never taken as q.
    uint16_t p = 0;
    uint16_t q = 0;
    // Each turn hands p on to q, so a swap needs two usable draws in a row; a bad p is gone only
    // after it has passed through q as well.
    do {
      q = p;
      p = DrawPosition(x, y, width, height);
    } while (!(OnScreen(p) && OnScreen(q) && q != 0));
    std::swap(screen[p], screen[q]);
    if (observer != nullptr) {
      observer->Swapped(p, q);
    }
  }
}

void Explode(const resource::ImagePixels& sprite, ExplosionObserver* observer) {
  uint16_t stage = 1;
  uint16_t number = 0;
  while (stage < kFinalStage) {
    graphics::WaitRetrace();
    graphics::WaitRetrace();

    const uint16_t centreX = Wrap16(platform::Random(stage / 2) + 157u - stage / 4);
    const uint16_t centreY = Wrap16(platform::Random(stage / 2) + 100u - stage / 4);
    const uint16_t side = Wrap16(stage + 7u);
    const uint16_t swaps = Wrap16((stage / 25u) * (stage / 17u) + stage);
    ScatterPixels(centreX, centreY, side, side, swaps, observer);

    // Zero below stage 15, where only the random step moves the stage on; at stage 100 it is 6 * 9
    // = 54.
    const uint16_t growth = Wrap16((stage / 15u) * (stage / 11u));
    stage = Wrap16(platform::Random(3) / 2u + stage + growth);
    // Past 600 the stage jumps to 800, so one last sprite, 242 wide, is drawn and the loop ends.
    if (stage > kLastGrowingStage) {
      stage = kFinalStage;
    }

    const uint16_t width = Wrap16(SpriteSide(stage, 240) + 1u);
    const uint16_t lastRow = Wrap16(SpriteSide(stage, 190) + 1u);
    const uint16_t spriteX = Wrap16(154u + platform::Random(3));
    const uint16_t spriteY = Wrap16(96u + platform::Random(3));
    DrawCentredScaled(sprite, spriteX, spriteY, width, lastRow, resource::kPictureWidth,
                      resource::kPictureHeight, 0, true);

    ++number;
    if (observer != nullptr) {
      observer->StepDone(
          {number, centreX, centreY, side, swaps, stage, spriteX, spriteY, width, lastRow});
    }
  }
}

}  // namespace viewer
