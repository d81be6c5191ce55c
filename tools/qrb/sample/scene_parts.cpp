/*
 * Paints the scenery that scenes share straight into a PictureCanvas, with y growing downwards and
 * colours given as palette indices. Shapes made of several parts are painted back to front, so a
 * later part hides some of an earlier one and the order of calls matters. No state is kept here
 * between calls. Functions that take a SceneRandom advance the caller's generator, so an added or
 * removed draw changes whatever is drawn from it afterwards.
 */
#include "tools/qrb/sample/scene_parts.h"

#include <cmath>

namespace qrb::sample {

double Ridge::heightAt(double x) const {
  return base + amplitude1 * std::sin(x * frequency1 + phase1) +
         amplitude2 * std::sin(x * frequency2 + phase2);
}

Ridge Ridge::Random(SceneRandom& random, double base, double amplitude) {
  // The draws sit in a braced list, which C++ evaluates from left to right, so their order is
  // fixed here although it would not be in a call's argument list.
  return {base,
          amplitude,
          random.between(0.03, 0.07),
          random.between(0, 6.28),
          amplitude * 0.4,
          random.between(0.1, 0.2),
          random.between(0, 6.28)};
}

void FillBelow(PictureCanvas& canvas, const Ridge& ridge, uint8_t colour) {
  for (int x = 0; x < kWidth; ++x) {
    int top = static_cast<int>(std::lround(ridge.heightAt(x)));
    // A ridge above the picture starts at row 0, and one below the bottom edge paints nothing in
    // that column.
    for (int y = std::max(0, top); y < kHeight; ++y) canvas.set(x, y, colour);
  }
}

void DrawSun(PictureCanvas& canvas, double cx, double cy, double r, uint8_t colour, uint8_t core) {
  canvas.fillCircle(cx, cy, r, colour);
  canvas.fillCircle(cx, cy, r * 0.6, core);
}

void DrawCloud(PictureCanvas& canvas, double cx, double cy, double width, uint8_t light,
               uint8_t shade, SceneRandom& random) {
  // Wider clouds get more puffs: a width of 30 gives 6, with centres from cx - 12.5 to cx + 12.5.
  int puffs = 3 + static_cast<int>(width / 10);
  for (int i = 0; i < puffs; ++i) {
    double x = cx - width / 2 + width * (i + 0.5) / puffs;
    double r = width / 6 + random.between(0, width / 8);
    canvas.fillEllipse(x, cy + 1, r * 1.2, r * 0.7, shade);
  }
  // A second pass, so that no puff's shade lands on a neighbour's light part. The light ellipses
  // sit higher, which leaves the shade showing along the underside.
  for (int i = 0; i < puffs; ++i) {
    double x = cx - width / 2 + width * (i + 0.5) / puffs;
    double r = width / 7 + random.between(0, width / 9);
    canvas.fillEllipse(x, cy - r * 0.3, r * 1.1, r * 0.75, light);
  }
}

void DrawRoundTree(PictureCanvas& canvas, double x, double groundY, double height, uint8_t trunk,
                   uint8_t crown, uint8_t highlight) {
  double trunkWidth = std::max(2.0, height / 7);
  canvas.fillRect(static_cast<int>(x - trunkWidth / 2), static_cast<int>(groundY - height * 0.45),
                  static_cast<int>(trunkWidth), static_cast<int>(height * 0.45) + 1, trunk);
  // For height 20 the main crown circle has radius 6.6 and spans groundY - 20 to groundY - 6.8.
  // The trunk starts at groundY - 9, so the crown covers its top and no gap appears.
  double r = height * 0.33;
  double cy = groundY - height + r;
  canvas.fillCircle(x, cy, r, crown);
  canvas.fillCircle(x - r * 0.55, cy + r * 0.35, r * 0.7, crown);
  canvas.fillCircle(x + r * 0.55, cy + r * 0.35, r * 0.7, crown);
  canvas.fillCircle(x - r * 0.3, cy - r * 0.3, r * 0.4, highlight);
}

void DrawPine(PictureCanvas& canvas, double x, double groundY, double height, uint8_t colour,
              uint8_t trunk) {
  canvas.fillRect(static_cast<int>(x) - 1, static_cast<int>(groundY - height * 0.2), 2,
                  static_cast<int>(height * 0.2) + 1, trunk);
  // Tiers go from top to bottom, each wider than the last and overlapping it by a fifth of the
  // height. For height 20 they span 20 to 11, 15 to 6 and 10 to 1 above the ground.
  for (int tier = 0; tier < 3; ++tier) {
    double top = groundY - height + tier * height * 0.25;
    double bottom = top + height * 0.45;
    double half = height * (0.18 + 0.08 * tier);
    Point triangle[] = {{x, top}, {x + half, bottom}, {x - half, bottom}};
    canvas.fillPolygon(triangle, colour);
  }
}

void DrawStars(PictureCanvas& canvas, int count, int maxY, uint8_t bright, uint8_t dim,
               SceneRandom& random) {
  for (int i = 0; i < count; ++i) {
    int x = random.range(0, kWidth - 1);
    int y = random.range(0, maxY);
    bool big = random.chance(0.12);
    // The second chance is drawn only for stars that are not big, so the number of draws per star
    // varies, though the same seed still gives the same stars.
    canvas.set(x, y, big || random.chance(0.4) ? bright : dim);
    if (big) {
      canvas.set(x - 1, y, dim);
      canvas.set(x + 1, y, dim);
      canvas.set(x, y - 1, dim);
      canvas.set(x, y + 1, dim);
    }
  }
}

void DrawBird(PictureCanvas& canvas, int x, int y, uint8_t colour) {
  canvas.set(x - 2, y - 1, colour);
  canvas.set(x - 1, y, colour);
  canvas.set(x, y, colour);
  canvas.set(x + 1, y, colour);
  canvas.set(x + 2, y - 1, colour);
}

}  // namespace qrb::sample
