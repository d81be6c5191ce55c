// Under the sea: light from above, fish, seaweed, bubbles and a sandy floor.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Paints the sea in layers, back to front: a water gradient over the full height, shafts of light,
// the sandy floor, what stands on it, then swimmers and bubbles. Later shapes overwrite earlier
// pixels, so moving a block changes what hides what. The floor ridge is made once, and rocks,
// weed, coral and the chest ask it for their footing. The details share one random source, so
// adding or moving a draw shifts the values that later details receive.
constexpr uint8_t kSeaweed = 2;
constexpr uint8_t kCoral = 4;
constexpr uint8_t kSand = 8;
constexpr uint8_t kDeepWater = 10;
constexpr uint8_t kShallowWater = 12;

void DrawFish(PictureCanvas& canvas, double x, double y, double size, bool facingLeft, uint8_t body,
              uint8_t stripe) {
  // The sign mirrors the x offsets, so one set of proportions serves both directions. At x 50,
  // size 5, facing right, the tail runs from 46 back to 42.5 and the eye lands in column 52.
  double dir = facingLeft ? -1 : 1;
  Point tail[] = {{x - dir * size * 0.8, y}, {x - dir * size * 1.5, y - size * 0.6},
                  {x - dir * size * 1.5, y + size * 0.6}};
  canvas.fillPolygon(tail, body);
  canvas.fillEllipse(x, y, size, size * 0.55, body);
  // Two stripes, at -0.4 and 0.2 of the size: the floating-point sum lands just under 0.2, so the
  // second one still passes the test.
  for (double sx = -0.4; sx <= 0.2; sx += 0.6) {
    canvas.fillRect(static_cast<int>(x + dir * sx * size), static_cast<int>(y - size * 0.5), 1,
                    static_cast<int>(size) + 1, stripe);
  }
  canvas.set(static_cast<int>(x + dir * size * 0.55), static_cast<int>(y - size * 0.15), kBlack);
}

void DrawTreasureChest(PictureCanvas& canvas, double x, double groundY) {
  canvas.fillRect(static_cast<int>(x) - 7, static_cast<int>(groundY) - 7, 14, 7, kCoral);
  canvas.fillRect(static_cast<int>(x) - 7, static_cast<int>(groundY) - 7, 14, 1, kOlive);
  canvas.fillRect(static_cast<int>(x) - 7, static_cast<int>(groundY) - 4, 14, 1, kOlive);
  canvas.fillEllipse(x, groundY - 8, 7, 3, kOlive);
  canvas.fillRect(static_cast<int>(x) - 1, static_cast<int>(groundY) - 5, 2, 2, kYellow);
  for (int i = 0; i < 5; ++i) canvas.set(static_cast<int>(x) - 5 + 2 * i, static_cast<int>(groundY) - 11, kYellow);
}

void DrawJellyfish(PictureCanvas& canvas, double x, double y) {
  canvas.fillEllipse(x, y, 6, 4, kCoral);
  // Repaints two rows through the bell in the water colour. The tentacles come afterwards and
  // start on the second of these rows, so they stay unbroken.
  canvas.fillRect(static_cast<int>(x) - 6, static_cast<int>(y), 13, 2, kShallowWater);
  for (int leg = -4; leg <= 4; leg += 2) {
    for (int i = 0; i < 9; ++i) {
      canvas.set(static_cast<int>(x + leg + std::sin(i * 0.8 + leg) * 0.8), static_cast<int>(y) + 1 + i, kCoral);
    }
  }
  canvas.set(static_cast<int>(x) - 2, static_cast<int>(y) - 2, kWhite);
}

}  // namespace

void DrawUnderwater(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kSeaweed, {random.range(4, 12), random.range(22, 32), random.range(10, 18)});
  canvas.setCustom(kCoral, {62, random.range(24, 36), random.range(10, 30)});
  canvas.setCustom(kSand, {random.range(48, 56), random.range(42, 48), random.range(26, 34)});
  canvas.setCustom(kDeepWater, {random.range(0, 6), random.range(14, 24), random.range(34, 44)});
  canvas.setCustom(kShallowWater, {random.range(10, 20), random.range(40, 50), random.range(50, 60)});

  const uint8_t water[] = {kShallowWater, kDeepWater, kBlue, kNavy};
  canvas.verticalGradient(0, kHeight - 1, water);
  // Shafts of light from the surface.
  for (int i = 0; i < 4; ++i) {
    double x0 = random.between(0, 112), slant = random.between(0.2, 0.5);
    for (int y = 0; y < 60; ++y) {
      for (int dx = 0; dx < 4; ++dx) {
        int x = static_cast<int>(x0 + y * slant) + dx;
        // The limit falls from 5 in the top 15 rows to 2 from row 45 on, so the dither thins out
        // and the shaft fades with depth.
        if (BayerThreshold(x, y) < 5 - y / 15) canvas.set(x, y, kShallowWater);
      }
    }
  }
  for (int x = 0; x < kWidth; ++x) {
    if ((x / 3) % 3 == 0) canvas.set(x, static_cast<int>(1 + std::sin(x * 0.3)), kWhite);
  }

  Ridge floor = Ridge::Random(random, kHeight - 12, 3);
  FillBelow(canvas, floor, kSand);
  for (int i = 0; i < 40; ++i) {
    int x = random.range(0, kWidth - 1);
    // x is drawn first because the highest speck allowed depends on the floor there; the extra 1
    // keeps specks below the ridge line.
    int y = random.range(static_cast<int>(floor.heightAt(x)) + 1, kHeight - 1);
    canvas.set(x, y, random.chance(0.5) ? kOlive : kGrey);
  }
  for (int i = 0; i < 3; ++i) {
    double x = random.between(0, 112);
    // Named constants fix the order of the draws. As arguments of one call they could be evaluated
    // in either order and give different rocks.
    const double rockHeight = random.between(3, 5);
    const double rockWidth = random.between(5, 9);
    canvas.fillEllipse(x, floor.heightAt(x) + 1, rockWidth, rockHeight, kDarkGrey);
    canvas.fillEllipse(x - 1, floor.heightAt(x) - 1, 3, 1.5, kSlate);
  }
  // Seaweed sways up from the floor.
  for (int i = random.range(5, 8); i > 0; --i) {
    double x = random.between(2, 110), height = random.between(20, 44);
    double phase = random.between(0, 6.28);
    double base = floor.heightAt(x) + 2;
    for (int y = 0; y < height; ++y) {
      // One full sway takes about 25 rows (2 pi / 0.25), so the tallest weeds show more than one.
      int sx = static_cast<int>(x + std::sin(y * 0.25 + phase) * 2.5);
      canvas.fillRect(sx, static_cast<int>(base - y), 2, 1, i % 2 == 0 ? kSeaweed : kGreen);
    }
  }
  // A coral fan.
  double coralX = random.between(10, 100);
  double coralBase = floor.heightAt(coralX) + 1;
  for (int branch = 0; branch < 7; ++branch) {
    // Angles run from -2.6 to -0.5 radians. y grows downwards, so the negative sines point the
    // branches up: the first ends about 10 left of and 6 above the root.
    double a = -2.6 + branch * 0.35;
    canvas.line(static_cast<int>(coralX), static_cast<int>(coralBase),
                static_cast<int>(coralX + std::cos(a) * 12), static_cast<int>(coralBase + std::sin(a) * 12),
                kCoral);
  }
  canvas.fillCircle(coralX, coralBase - 1, 2, kRed);

  if (random.chance(0.5)) {
    double chestX = random.between(16, 96);
    DrawTreasureChest(canvas, chestX, floor.heightAt(chestX) + 3);
  } else {
    const double jellyfishY = random.between(16, 40);
    const double jellyfishX = random.between(16, 96);
    DrawJellyfish(canvas, jellyfishX, jellyfishY);
  }
  // Paired by index with the stripes, one entry for each of the four fish; both arrays and the
  // loop bound must change together.
  const uint8_t bodies[] = {kYellow, kCoral, kRed, kYellow};
  const uint8_t stripes[] = {kBlack, kWhite, kWhite, kNavy};
  for (int i = 0; i < 4; ++i) {
    const bool facingLeft = random.chance(0.5);
    const double size = random.between(4, 7);
    const double fishY = random.between(14, 64);
    const double fishX = random.between(12, 100);
    DrawFish(canvas, fishX, fishY, size, facingLeft, bodies[i], stripes[i]);
  }
  for (int i = 0; i < 8; ++i) {
    double x = random.between(10, 100), y = random.between(8, 70);
    canvas.fillCircle(x, y, random.between(0.8, 1.8), kWhite);
    canvas.set(static_cast<int>(x), static_cast<int>(y), kShallowWater);
  }
}

}  // namespace qrb::sample
