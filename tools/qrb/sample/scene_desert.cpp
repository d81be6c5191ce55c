// Dunes under a hot sky: pyramids, a cactus in flower, far mesas.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Builds the scene from the sky down to the foreground, later shapes hiding the feet of earlier
// ones. Mesas and pyramids go in before the two dunes, which are shaded column by column from
// their own slope. The nearer dune then carries the camel and the cactus, whose sides of the
// picture are settled together. The slots below are colour numbers whose levels DrawDesert sets
// first.
constexpr uint8_t kDeepShadow = 2;
constexpr uint8_t kSandShade = 4;
constexpr uint8_t kSandLight = 8;
constexpr uint8_t kSkyMiddle = 10;
constexpr uint8_t kHaze = 12;

// The two faces share the edge from the peak to a quarter of half right of centre, so the lit face
// is the wider one. With half 20 the pyramid is 18 high.
void DrawPyramid(PictureCanvas& canvas, double x, double baseY, double half) {
  double height = half * 0.9;
  Point lit[] = {{x, baseY - height}, {x + half * 0.25, baseY}, {x - half, baseY}};
  Point shade[] = {{x, baseY - height}, {x + half, baseY}, {x + half * 0.25, baseY}};
  canvas.fillPolygon(lit, kYellow);
  canvas.fillPolygon(shade, kOlive);
  for (double row = baseY - height + 4; row < baseY; row += 4) {
    // t is the share of the way down from the peak, which keeps each course line within the lit
    // face: at t = 0.5 and half 20 it runs from x - 10 to x + 2.5.
    double t = (row - (baseY - height)) / height;
    canvas.line(static_cast<int>(x - half * t), static_cast<int>(row),
                static_cast<int>(x + half * 0.25 * t), static_cast<int>(row), kOlive);
  }
}

void DrawCactus(PictureCanvas& canvas, double x, double groundY, double height) {
  canvas.fillRect(static_cast<int>(x) - 2, static_cast<int>(groundY - height), 5,
                  static_cast<int>(height), kGreen);
  // Shades the right two of the five trunk columns; the round top and the arms come later and
  // cover it where they meet.
  canvas.fillRect(static_cast<int>(x) + 1, static_cast<int>(groundY - height), 2,
                  static_cast<int>(height), kSlate);
  canvas.fillCircle(x, groundY - height, 2.5, kGreen);
  for (int side : {-1, 1}) {
    double armY = groundY - height * (side < 0 ? 0.55 : 0.7);
    int ax = static_cast<int>(x) + side * 5;
    // Six columns from the smaller of ax and x join either arm to the trunk: x - 5 to x on the
    // left, x to x + 5 on the right.
    canvas.fillRect(std::min(ax, static_cast<int>(x)), static_cast<int>(armY), 6, 3, kGreen);
    // The 2 extra rows make the upright overlap the elbow, so rounding cannot leave a gap.
    canvas.fillRect(ax - 1, static_cast<int>(armY - height * 0.3), 3,
                    static_cast<int>(height * 0.3) + 2, kGreen);
    canvas.set(ax, static_cast<int>(armY - height * 0.3) - 1, kRed);
  }
  canvas.set(static_cast<int>(x), static_cast<int>(groundY - height) - 3, kRed);
}

void DrawCamel(PictureCanvas& canvas, double x, double groundY, double facing) {
  // Offsets are from the feet, with up negative. A facing of 1 or -1 mirrors the whole shape, head
  // to the right or to the left.
  auto at = [&](double dx, double dy) { return Point{x + facing * dx, groundY + dy}; };
  Point body[] = {at(-7, -8), at(-4, -12), at(-1, -9), at(2, -12), at(5, -8), at(5, -6), at(-7, -6)};
  canvas.fillPolygon(body, kDeepShadow);
  Point neck[] = {at(4, -8), at(9, -13), at(11, -13), at(11, -11), at(9, -11), at(6, -6)};
  canvas.fillPolygon(neck, kDeepShadow);
  for (double leg : {-6.0, -4.0, 2.0, 4.0}) {
    // This is the top of the leg, 6 above the ground; the 6 rows drawn from it reach down to
    // groundY.
    Point foot = at(leg, -6);
    canvas.fillRect(static_cast<int>(foot.x), static_cast<int>(foot.y), 1, 6, kDeepShadow);
  }
}

}  // namespace

void DrawDesert(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kDeepShadow, {random.range(30, 38), random.range(16, 22), random.range(6, 12)});
  canvas.setCustom(kSandShade, {random.range(46, 54), random.range(30, 38), random.range(12, 20)});
  canvas.setCustom(kSandLight, {62, random.range(46, 54), random.range(26, 34)});
  canvas.setCustom(kSkyMiddle, {random.range(24, 34), random.range(40, 48), 62});
  canvas.setCustom(kHaze, {62, random.range(54, 60), random.range(40, 50)});

  const int horizon = random.range(44, 52);
  const uint8_t sky[] = {kBlue, kSkyMiddle, kHaze};
  canvas.verticalGradient(0, horizon, sky);
  double sunX = random.between(14, 98);
  canvas.fillCircle(sunX, random.between(12, 18), 10, kHaze);
  DrawSun(canvas, sunX, random.between(12, 18), 7, kWhite, kWhite);
  for (int i = random.range(1, 3); i > 0; --i) {
    const int birdY = random.range(10, 26);
    const int birdX = random.range(10, 100);
    DrawBird(canvas, birdX, birdY, kDarkGrey);
  }

  // Far mesas in the haze.
  for (int i = 0; i < 2; ++i) {
    double x = random.between(0, 90), width = random.between(14, 26), height = random.between(6, 10);
    // The foot lies one row below the horizon, where the sand painted next can cover it. The top
    // is 3 narrower at each end, hence the width - 6 of its edge line.
    Point mesa[] = {{x, horizon + 1.0},        {x + 3, horizon - height}, {x + width - 3, horizon - height},
                    {x + width, horizon + 1.0}};
    canvas.fillPolygon(mesa, kSlate);
    canvas.fillRect(static_cast<int>(x + 3), static_cast<int>(horizon - height), static_cast<int>(width - 6), 1, kNavy);
  }
  FillBelow(canvas, Ridge::Random(random, horizon, 2), kSandShade);
  for (int i = random.range(1, 2); i > 0; --i) {
    const double half = random.between(12, 20);
    const double pyramidX = random.between(24, 88);
    DrawPyramid(canvas, pyramidX, horizon + 3, half);
  }
  // Two dunes, each lit on its left face with a shaded lee side under the crest.
  Ridge far = Ridge::Random(random, horizon + 8, 3);
  Ridge dune = Ridge::Random(random, horizon + 18, 5);
  // The far dune must come first, as the near one paints over its lower part.
  for (const Ridge* layer : {&far, &dune}) {
    uint8_t face = layer == &far ? kSandShade : kSandLight;
    for (int x = 0; x < kWidth; ++x) {
      double top = layer->heightAt(x);
      // Heights are rows counted downwards, so a positive value means the ground drops to the
      // right, away from the light. The last column also asks for the height at column 112.
      double falling = layer->heightAt(x + 1) - top;
      for (int y = std::max(0, static_cast<int>(std::lround(top))); y < kHeight; ++y) {
        double below = y - top;
        uint8_t colour = face;
        // The steeper the drop, the deeper the shade. On the near dune a fall of 0.4 shades the
        // rows less than 7 below the crest, and the next test darkens the first 1.5 of them, so it
        // has to come second.
        if (falling > 0.1 && below < 3 + falling * 10) colour = layer == &far ? kDeepShadow : kSandShade;
        if (falling > 0.1 && below < 1.5) colour = kDeepShadow;
        canvas.set(x, y, colour);
      }
    }
  }
  // Ripples in the sand and a few stones.
  for (int y = static_cast<int>(horizon + 24); y < kHeight; y += 5) {
    for (int x = 0; x < kWidth; ++x) {
      int ry = y + static_cast<int>(std::lround(std::sin(x * 0.2 + y) * 1.5));
      // Only lit sand is changed, which keeps the shaded slopes whole. Thresholds 0 to 8 pass, 9
      // of the 16, so the ripple is broken into dots.
      if (canvas.at(x, ry) == kSandLight && BayerThreshold(x, ry) < 9) canvas.set(x, ry, kSandShade);
    }
  }
  for (int i = 0; i < 5; ++i) {
    double x = random.between(4, 108), y = random.between(horizon + 24, kHeight - 3);
    canvas.fillEllipse(x, y, 2.5, 1.5, kDarkGrey);
    canvas.set(static_cast<int>(x), static_cast<int>(y) - 1, kGrey);
  }
  // Chosen before the camel so that the two stay apart: a cactus at 10 to 30 puts the camel at 60
  // to 90, one at 82 to 102 puts it at 22 to 50.
  bool cactusLeft = random.chance(0.5);
  if (random.chance(0.6)) {
    double camelX = cactusLeft ? random.between(60, 90) : random.between(22, 50);
    const double facing = random.chance(0.5) ? 1 : -1;
    const double camelGround = dune.heightAt(camelX) + random.between(4, 8);
    DrawCamel(canvas, camelX, camelGround, facing);
  }
  double cactusX = cactusLeft ? random.between(10, 30) : random.between(82, 102);
  double ground = dune.heightAt(cactusX) + random.between(8, 14);
  // The shadow falls to the right, the side on which the trunk is shaded, and is painted first so
  // the cactus stands on it.
  canvas.fillEllipse(cactusX + 4, ground, 8, 1.5, kDeepShadow);
  DrawCactus(canvas, cactusX, ground, random.between(18, 26));
}

}  // namespace qrb::sample
