// Deep space: a ringed planet, a nebula, a small moon and a rocket.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Slots whose levels DrawSpace sets for each picture. The three planet colours are a dark to light
// ramp and must stay in that order of brightness for the shading to work.
constexpr uint8_t kPlanetDark = 2;
constexpr uint8_t kNebulaWarm = 4;
constexpr uint8_t kNebulaCool = 8;
constexpr uint8_t kPlanetMiddle = 10;
constexpr uint8_t kPlanetLight = 12;

// Adds waves of different lengths and directions for an uneven, cloud-like field between -1.75 and
// 1.75. The phase shifts the first two waves but not the last, so their overlap changes from
// picture to picture.
double Cloudiness(double x, double y, double phase) {
  return std::sin(x * 0.11 + phase) * std::cos(y * 0.13 - phase * 0.7) +
         0.5 * std::sin(x * 0.27 + y * 0.19 + phase * 1.3) + 0.25 * std::sin(x * 0.53 - y * 0.41);
}

void DrawRocket(PictureCanvas& canvas, double x, double y, double angle) {
  double ux = std::cos(angle), uy = std::sin(angle);
  double vx = -uy, vy = ux;
  // Turns rocket coordinates into picture coordinates: along runs towards the nose and across runs
  // sideways. At angle 0, at(9, 0) is the tip, 9 pixels right of (x, y), and at(-13, 0) is the end
  // of the flame.
  auto at = [&](double along, double across) {
    return Point{x + ux * along + vx * across, y + uy * along + vy * across};
  };
  Point flame[] = {at(-7, -2), at(-13, 0), at(-7, 2)};
  canvas.fillPolygon(flame, kYellow);
  Point core[] = {at(-7, -1), at(-10, 0), at(-7, 1)};
  canvas.fillPolygon(core, kWhite);
  Point finLeft[] = {at(-6, -2), at(-8, -5), at(-2, -2)};
  Point finRight[] = {at(-6, 2), at(-8, 5), at(-2, 2)};
  canvas.fillPolygon(finLeft, kRed);
  canvas.fillPolygon(finRight, kRed);
  // The body comes after the fins and covers their roots, which lie inside its half width of 2.5.
  Point body[] = {at(-7, -2.5), at(4, -2.5), at(9, 0), at(4, 2.5), at(-7, 2.5)};
  canvas.fillPolygon(body, kWhite);
  Point window = at(2, 0);
  canvas.fillCircle(window.x, window.y, 1.3, kBlue);
  Point nose = at(7, 0);
  canvas.fillCircle(nose.x, nose.y, 1, kRed);
  Point light = at(-3, 0);
  canvas.set(static_cast<int>(light.x), static_cast<int>(light.y), kGreen);
}

}  // namespace

void DrawSpace(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kNebulaWarm, {random.range(30, 50), random.range(6, 16), random.range(20, 40)});
  canvas.setCustom(kNebulaCool, {random.range(6, 16), random.range(16, 30), random.range(30, 44)});
  // One index picks from all three tables, so the planet's light, middle and dark levels belong to
  // the same hue.
  int hue = random.range(0, 2);
  const Levels light[] = {{60, 46, 24}, {36, 52, 60}, {52, 40, 58}};
  const Levels middle[] = {{46, 26, 12}, {16, 32, 48}, {34, 20, 42}};
  const Levels dark[] = {{22, 10, 6}, {6, 12, 26}, {16, 8, 22}};
  canvas.setCustom(kPlanetLight, light[hue]);
  canvas.setCustom(kPlanetMiddle, middle[hue]);
  canvas.setCustom(kPlanetDark, dark[hue]);

  canvas.fill(kBlack);
  double phase = random.between(0, 6.28);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double c = Cloudiness(x, y, phase);
      // The threshold raises the limits by a different amount from pixel to pixel, which frays the
      // edges between colours. At threshold 6 the limits are 1.18, 0.73, 0.44 and 0.2, so c = 0.5
      // gives kNavy. The highest limit must be tested first, and the faintest colour takes only
      // every third threshold to stay sparse.
      int threshold = BayerThreshold(x, y);
      if (c > 1.0 + threshold * 0.03) canvas.set(x, y, kNebulaWarm);
      else if (c > 0.55 + threshold * 0.03) canvas.set(x, y, kNebulaCool);
      else if (c > 0.2 + threshold * 0.04) canvas.set(x, y, kNavy);
      else if (c > -0.1 + threshold * 0.05 && threshold % 3 == 0) canvas.set(x, y, kSlate);
    }
  }
  DrawStars(canvas, 70, kHeight - 1, kWhite, kDarkGrey, random);
  for (const uint8_t colour : {kYellow, kGrey}) {
    for (int i = 0; i < 6; ++i) {
      const int starY = random.range(0, 92);
      const int starX = random.range(0, 111);
      canvas.set(starX, starY, colour);
    }
  }

  if (random.chance(0.5)) {
    // A comet with a fading tail.
    double headX = random.between(20, 92), headY = random.between(8, 24);
    double dx = random.chance(0.5) ? 1 : -1;
    // Runs from the tail's end to the head, so brighter, larger discs cover dimmer ones. At i =
    // 12, t is 0.5: a kGrey disc of radius 1.2, 14.4 pixels to the side of the head and 6 above
    // it.
    for (int i = 24; i > 0; --i) {
      double t = i / 24.0;
      uint8_t colour = t > 0.6 ? kDarkGrey : t > 0.3 ? kGrey : kWhite;
      canvas.fillCircle(headX + dx * i * 1.2, headY - i * 0.5, 1.6 * (1 - t) + 0.4, colour);
    }
    canvas.fillCircle(headX, headY, 1.5, kWhite);
  }

  // The planet: lit from the upper left, with bands and a tilted ring.
  double px = random.between(40, 72), py = random.between(40, 56), r = random.between(18, 24);
  double tilt = random.between(-0.35, 0.35);
  auto ringPart = [&](bool front) {
    // Walks the ring in steps finer than a pixel: r is below 24, so the outer rim moves at most
    // 0.42 pixels per step and leaves no holes.
    for (double a = 0; a < 6.283; a += 0.01) {
      for (double rr = r * 1.35; rr < r * 1.75; rr += 0.5) {
        double ex = std::cos(a) * rr, ey = std::sin(a) * rr * 0.28;
        // ey above 0 is the lower half on screen, which counts as the near side. The far half is
        // drawn before the planet and the near half after it, so the ring seems to pass round the
        // planet.
        if ((ey > 0) != front) continue;
        double x = px + ex * std::cos(tilt) - ey * std::sin(tilt);
        double y = py + ex * std::sin(tilt) + ey * std::cos(tilt);
        canvas.set(static_cast<int>(x), static_cast<int>(y), rr > r * 1.55 ? kOlive : kGrey);
      }
    }
  };
  ringPart(false);
  for (int y = static_cast<int>(py - r); y <= py + r; ++y) {
    for (int x = static_cast<int>(px - r); x <= px + r; ++x) {
      double dx = (x + 0.5 - px) / r, dy = (y + 0.5 - py) / r;
      double d = dx * dx + dy * dy;
      if (d > 1) continue;
      // Before the bands are added, this runs from about 0.94 at the upper left rim, through 0.75
      // at the centre, to about -0.14 at the lower right.
      double lightness = 0.75 - 0.55 * (dx + dy) * 0.7 - 0.35 * d;
      // Measures across the ring's long axis, so the bands run parallel to the ring at any tilt.
      lightness += 0.12 * std::sin((dy * std::cos(tilt) - dx * std::sin(tilt)) * 14 + phase);
      uint8_t low = lightness < 0.45 ? kPlanetDark : kPlanetMiddle;
      uint8_t high = lightness < 0.45 ? kPlanetMiddle : kPlanetLight;
      // Each side of 0.45 is stretched to its own blend. Both sides reach kPlanetMiddle at 0.45,
      // so no edge shows there, and a lightness of 0.725 is halfway from middle to light.
      double t = lightness < 0.45 ? lightness / 0.45 : (lightness - 0.45) / 0.55;
      canvas.set(x, y, canvas.dither(x, y, t, low, high));
    }
  }
  ringPart(true);

  // 56 is the middle of the planet's range, so the moon goes to the side with more room.
  double moonX = px < 56 ? random.between(84, 100) : random.between(12, 28);
  double moonY = random.between(14, 30);
  canvas.fillCircle(moonX, moonY, 5, kGrey);
  // Shifting the dark disc down and right leaves a bright crescent at the upper left, lit from the
  // same side as the planet.
  canvas.fillCircle(moonX + 1.5, moonY + 1.5, 4, kDarkGrey);
  canvas.fillCircle(moonX - 1, moonY - 1, 1, kWhite);

  const double angle = random.between(-0.9, -0.3);
  const double rocketY = random.between(70, 82);
  // The rocket takes the side opposite the moon and flies low, so the two never meet.
  const double rocketX = moonX < 56 ? random.between(70, 96) : random.between(16, 40);
  DrawRocket(canvas, rocketX, rocketY, angle);
}

}  // namespace qrb::sample
