// The explosion played over each picture: pairs of screen pixels in a
// widening window around the centre swap places while the sprite grows and
// jitters in the middle, drawn with colour 0 transparent. One 16-bit counter,
// the stage, drives it from 1 up to 800. Every chance comes from the shared
// Random, so a run always plays the same explosions.
#pragma once

#include <cstdint>

#include "resource/image_pixels.h"

namespace viewer {

// The stage that ends the effect, and the last stage it can pass through.
inline constexpr uint16_t kFinalStage = 800;
inline constexpr uint16_t kLastGrowingStage = 600;

// What one step of the effect did, for whoever watches it play.
struct ExplosionStep {
  uint16_t number;         // 1 for the first step
  uint16_t windowCentreX;  // the scatter window of the step
  uint16_t windowCentreY;
  uint16_t windowSide;
  uint16_t swaps;          // swaps the step made
  uint16_t stage;          // the stage after the step
  uint16_t spriteCentreX;  // where and how big the step drew the sprite
  uint16_t spriteCentreY;
  uint16_t spriteWidth;
  uint16_t spriteLastRow;
};

// Watches the effect: every swap as it is made and every finished step.
class ExplosionObserver {
 public:
  virtual ~ExplosionObserver() = default;
  virtual void Swapped(uint16_t /*p*/, uint16_t /*q*/) {}
  virtual void StepDone(const ExplosionStep& /*step*/) {}
};

// DrawScaled with the picture centred on (centreX, centreY): the top-left
// corner is the centre less half the width and half the last row.
void DrawCentredScaled(const resource::ImagePixels& picture, uint16_t centreX, uint16_t centreY,
                       uint16_t width, uint16_t lastRow, uint16_t pictureWidth,
                       uint16_t pictureHeight, uint16_t taper, bool transparent);

// Makes count swaps of two screen pixels drawn at random from the
// width x height window around (x, y). The window is not clipped: offsets
// wrap at 65,536, and a draw at 64,000 or beyond is drawn again. The window
// must reach offsets below 64,000 other than 0, or a swap never ends; every
// window of the explosion, 8 rows or more, does.
void ScatterPixels(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t count,
                   ExplosionObserver* observer = nullptr);

// Plays the whole effect once over whatever the screen shows, two retraces
// a step. Reads no keys.
void Explode(const resource::ImagePixels& sprite, ExplosionObserver* observer = nullptr);

}  // namespace viewer
