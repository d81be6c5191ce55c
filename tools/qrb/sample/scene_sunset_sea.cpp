// The sun going down over the sea, a sailing boat, a beach with a palm.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Slots that DrawSunsetSea fills with freshly drawn levels for each picture.
constexpr uint8_t kDusk = 8;
constexpr uint8_t kGlow = 4;
constexpr uint8_t kAmber = 12;
constexpr uint8_t kWater = 10;
constexpr uint8_t kSilhouette = 2;

void DrawBoat(PictureCanvas& canvas, double x, double waterY, double size) {
  Point hull[] = {{x - size, waterY - size * 0.35}, {x + size, waterY - size * 0.35},
                  {x + size * 0.7, waterY}, {x - size * 0.7, waterY}};
  canvas.fillPolygon(hull, kBlack);
  // For size 5 the mast starts 11 pixels above the water and ends 1.5 above it, just below the
  // hull's top edge, so no gap opens between them.
  canvas.fillRect(static_cast<int>(x), static_cast<int>(waterY - size * 2.2), 1,
                  static_cast<int>(size * 1.9), kBlack);
  // Both sails start one pixel to the side of the mast, which keeps it visible between them.
  Point sail[] = {{x + 1, waterY - size * 2.1}, {x + 1, waterY - size * 0.5},
                  {x + size * 1.1, waterY - size * 0.5}};
  canvas.fillPolygon(sail, kGrey);
  Point jib[] = {{x - 1, waterY - size * 1.8}, {x - 1, waterY - size * 0.5},
                 {x - size * 0.8, waterY - size * 0.5}};
  canvas.fillPolygon(jib, kWhite);
  canvas.set(static_cast<int>(x), static_cast<int>(waterY - size * 2.3), kRed);
}

void DrawPalm(PictureCanvas& canvas, double x, double groundY, double height, bool leanLeft) {
  double lean = leanLeft ? -1 : 1;
  double topX = x, topY = groundY;
  // The sideways lean grows with t squared, so the trunk rises upright and bends near the top: for
  // height 40 it is 3 pixels out halfway up and 12 at the top. The loop must include i = 20,
  // because the leaves grow from the last topX and topY.
  for (int i = 0; i <= 20; ++i) {
    double t = i / 20.0;
    topX = x + lean * height * 0.3 * t * t;
    topY = groundY - height * t;
    canvas.fillRect(static_cast<int>(topX) - 1, static_cast<int>(topY), 2, 2, kSilhouette);
  }
  for (int leaf = 0; leaf < 6; ++leaf) {
    // The six angles fan from -2.9 to -0.15, left to right above the crown, since negative angles
    // point up.
    double angle = -2.9 + leaf * 0.55;
    for (int i = 0; i < 14; ++i) {
      double t = i / 14.0;
      double lx = topX + std::cos(angle) * height * 0.45 * t;
      // The rise grows with t but the droop with t squared, so each leaf curves downwards towards
      // its tip.
      double ly = topY + std::sin(angle) * height * 0.3 * t + height * 0.25 * t * t;
      canvas.set(static_cast<int>(lx), static_cast<int>(ly), kSilhouette);
      // A second row thickens the leaf, green on every other one so that neighbours stand apart.
      canvas.set(static_cast<int>(lx), static_cast<int>(ly) + 1, leaf % 2 == 0 ? kGreen : kSilhouette);
    }
  }
}

}  // namespace

void DrawSunsetSea(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kDusk, {random.range(14, 26), random.range(6, 12), random.range(26, 36)});
  canvas.setCustom(kGlow, {random.range(48, 58), random.range(14, 24), random.range(18, 30)});
  canvas.setCustom(kAmber, {62, random.range(32, 42), random.range(4, 12)});
  canvas.setCustom(kWater, {random.range(4, 10), random.range(8, 14), random.range(24, 32)});
  canvas.setCustom(kSilhouette, {random.range(8, 14), random.range(4, 8), random.range(6, 12)});

  // This row splits the picture: the sky gradient ends just above it and the sea starts on it. The
  // sun, boat, birds and clouds are placed from it too.
  const int horizon = random.range(46, 54);
  const uint8_t sky[] = {kDusk, kGlow, kAmber, kYellow};
  canvas.verticalGradient(0, horizon - 1, sky);
  DrawStars(canvas, 10, horizon / 4, kWhite, kGrey, random);
  // Counting down draws the number of clouds once. A draw in the loop's condition would be
  // repeated on every pass.
  for (int i = random.range(2, 4); i > 0; --i) {
    double y = random.between(8, horizon - 14);
    double x = random.between(0, 90);
    canvas.fillEllipse(x, y, random.between(12, 26), 1.5, kSilhouette);
    canvas.fillEllipse(x + 3, y + 1, random.between(8, 16), 1, kGlow);
  }
  double sunX = random.between(30, 82);
  double sunR = random.between(9, 13);
  // The whole disc is drawn, centred on the horizon, and the sea painted next covers its lower
  // half. Drawn after the sea, the sun would lie on the water.
  DrawSun(canvas, sunX, horizon, sunR, kYellow, kWhite);

  const uint8_t sea[] = {kBlue, kWater, kNavy};
  canvas.verticalGradient(horizon, kHeight - 1, sea);
  const double capeWidth = random.between(14, 24);
  const double capeX = random.between(0, 30);
  canvas.fillEllipse(capeX, horizon, capeWidth, 4, kSlate);
  // The sun's reflection, on every second row so that water shows between the streaks. It widens
  // towards the viewer: for sunR 10 at depth 0.5, half is 12 times a draw from 0.4 to 1, so 4.8 to
  // 12 pixels.
  for (int y = horizon + 1; y < kHeight; y += 2) {
    double depth = double(y - horizon) / (kHeight - horizon);
    double half = sunR * (0.6 + depth * 1.2) * random.between(0.4, 1.0);
    double offset = random.between(-2, 2);
    canvas.fillRect(static_cast<int>(sunX - half + offset), y, static_cast<int>(half * 2), 1,
                    depth < 0.3 ? kYellow : kAmber);
  }
  const double boatSize = random.between(4, 6);
  const double boatY = horizon + random.between(8, 14);
  const double boatX = random.between(20, 92);
  DrawBoat(canvas, boatX, boatY, boatSize);
  for (int i = random.range(2, 4); i > 0; --i) {
    const int birdY = random.range(10, horizon - 10);
    const int birdX = random.range(10, 100);
    DrawBird(canvas, birdX, birdY, kBlack);
  }

  // The beach in the front corner, with a palm and a red buoy off shore.
  bool beachLeft = random.chance(0.5);
  double beachX = beachLeft ? 0 : kWidth;
  // The centre lies on the side edge, 4 rows below the picture, so only a quarter of the ellipse
  // shows, rising 12 rows in the corner.
  canvas.fillEllipse(beachX, kHeight + 4, 46, 16, kOlive);
  for (int i = 0; i < 30; ++i) {
    int x = static_cast<int>(beachX + random.between(-40, 40));
    int y = random.range(kHeight - 10, kHeight - 1);
    // Only sand is speckled, so tries that land on the sea leave no mark.
    if (canvas.at(x, y) == kOlive) canvas.set(x, y, kDarkGrey);
  }
  // The palm stands 14 pixels in from the corner and leans towards the middle of the picture,
  // whichever side the beach is on.
  DrawPalm(canvas, beachX + (beachLeft ? 14 : -14), kHeight - 6, random.between(34, 42), !beachLeft);
  // The buoy floats on the side away from the beach, clear of the palm's trunk.
  double buoyX = beachLeft ? random.between(60, 100) : random.between(12, 50);
  canvas.fillCircle(buoyX, kHeight - 16, 2, kRed);
  canvas.set(static_cast<int>(buoyX), kHeight - 19, kWhite);
}

}  // namespace qrb::sample
