// Pieces that several sample scenes are built from.
#pragma once

#include <cstdint>

#include "tools/qrb/sample/picture_canvas.h"
#include "tools/qrb/sample/scene_random.h"

namespace qrb::sample {

// The colours whose levels the default palette fixes.
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kSlate = 1;
inline constexpr uint8_t kRed = 3;
inline constexpr uint8_t kGreen = 5;
inline constexpr uint8_t kOlive = 6;
inline constexpr uint8_t kYellow = 7;
inline constexpr uint8_t kBlue = 9;
inline constexpr uint8_t kNavy = 11;
inline constexpr uint8_t kDarkGrey = 13;
inline constexpr uint8_t kGrey = 14;
inline constexpr uint8_t kWhite = 15;

// A skyline of rolling ground: a base height and two waves over it.
struct Ridge {
  double base;
  double amplitude1, frequency1, phase1;
  double amplitude2, frequency2, phase2;

  double heightAt(double x) const;
  static Ridge Random(SceneRandom& random, double base, double amplitude);
};

// Everything from the ridge down to the bottom edge.
void FillBelow(PictureCanvas& canvas, const Ridge& ridge, uint8_t colour);

// A sun of the colour with a brighter core.
void DrawSun(PictureCanvas& canvas, double cx, double cy, double r, uint8_t colour, uint8_t core);

// A cloud of overlapping puffs, with a shaded underside.
void DrawCloud(PictureCanvas& canvas, double cx, double cy, double width, uint8_t light,
               uint8_t shade, SceneRandom& random);

// A round-crowned tree standing on (x, groundY).
void DrawRoundTree(PictureCanvas& canvas, double x, double groundY, double height, uint8_t trunk,
                   uint8_t crown, uint8_t highlight);

// A pine standing on (x, groundY).
void DrawPine(PictureCanvas& canvas, double x, double groundY, double height, uint8_t colour,
              uint8_t trunk);

// Scattered single-pixel stars above maxY, count of them, two brightnesses.
void DrawStars(PictureCanvas& canvas, int count, int maxY, uint8_t bright, uint8_t dim,
               SceneRandom& random);

// A small flying bird, a shallow "v".
void DrawBird(PictureCanvas& canvas, int x, int y, uint8_t colour);

}  // namespace qrb::sample
