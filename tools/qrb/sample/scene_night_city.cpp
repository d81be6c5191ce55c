// A city skyline at night: lit windows, neon, a moon and the harbour water
// mirroring it all.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Fills the sky, then sets three layers of buildings on a common waterline, from the back row over
// a single tower to the low front row. The harbour is made last by reading the finished picture
// back and keeping only its light colours. A new lamp or window colour therefore shows in the
// water only if the loop at the end knows it.
constexpr uint8_t kFrontBlock = 2;
constexpr uint8_t kLowSky = 4;
constexpr uint8_t kMidSky = 8;
constexpr uint8_t kHarbour = 10;
constexpr uint8_t kWarmLight = 12;

void DrawBuilding(PictureCanvas& canvas, int x, int width, int top, int ground, uint8_t body,
                  double litShare, SceneRandom& random) {
  canvas.fillRect(x, top, width, ground - top, body);
  // Windows keep off the walls and the last two rows: a width of 9 gives columns 1, 3, 5 and 7.
  // Unlit ones are painted black, and only lit ones take the second draw.
  for (int wy = top + 2; wy < ground - 2; wy += 3) {
    for (int wx = x + 1; wx < x + width - 1; wx += 2) {
      uint8_t light = random.chance(litShare) ? (random.chance(0.7) ? kYellow : kWarmLight) : kBlack;
      canvas.set(wx, wy, light);
    }
  }
}

}  // namespace

void DrawNightCity(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kFrontBlock, {random.range(4, 8), random.range(4, 8), random.range(8, 12)});
  canvas.setCustom(kLowSky, {random.range(22, 34), random.range(10, 18), random.range(30, 40)});
  canvas.setCustom(kMidSky, {random.range(8, 14), random.range(6, 10), random.range(24, 32)});
  canvas.setCustom(kHarbour, {random.range(2, 6), random.range(4, 8), random.range(14, 22)});
  canvas.setCustom(kWarmLight, {62, random.range(38, 48), random.range(10, 20)});

  const int waterline = random.range(66, 74);
  const uint8_t sky[] = {kNavy, kMidSky, kLowSky};
  canvas.verticalGradient(0, waterline - 1, sky);
  DrawStars(canvas, 45, waterline - 30, kWhite, kGrey, random);
  double moonX = random.between(12, 100);
  double moonY = random.between(10, 18);
  canvas.fillCircle(moonX, moonY, 7, kWhite);
  if (random.chance(0.5)) {
    // A smaller disc in a sky colour, set off to the upper right, cuts the moon to a crescent.
    canvas.fillCircle(moonX + 3, moonY - 2, 6, kMidSky);
  } else {
    canvas.fillCircle(moonX - 2, moonY + 1, 1.5, kGrey);
    canvas.fillCircle(moonX + 2, moonY - 2, 1, kGrey);
  }

  for (int x = -2; x < kWidth;) {
    int width = random.range(7, 13);
    DrawBuilding(canvas, x, width, waterline - random.range(22, 40), waterline, kSlate, 0.25, random);
    // The gap may be negative, which overlaps neighbours, but the step is at least 5, so the loop
    // always ends.
    x += width + random.range(-2, 1);
  }
  int tower = random.range(20, 90);
  DrawBuilding(canvas, tower, 9, waterline - 52, waterline, kDarkGrey, 0.35, random);
  // The mast stands on the middle of the 9 columns. Its lamp, 61 above the waterline, is still on
  // row 5 when the waterline is at its highest, 66.
  canvas.line(tower + 4, waterline - 60, tower + 4, waterline - 52, kDarkGrey);
  canvas.set(tower + 4, waterline - 61, kRed);
  for (int x = -3; x < kWidth;) {
    int width = random.range(10, 18);
    DrawBuilding(canvas, x, width, waterline - random.range(8, 20), waterline, kFrontBlock, 0.45,
                 random);
    x += width + random.range(0, 3);
  }
  // Neon signs on the front row.
  for (int i = 0; i < 3; ++i) {
    int x = random.range(4, 96);
    // The front row is at least 8 high, so signs 4 to 7 above the waterline stay below its roofs.
    int y = waterline - random.range(4, 7);
    const uint8_t neon[] = {kBlue, kGreen, kRed};
    canvas.fillRect(x, y, random.range(5, 9), 2, neon[i]);
  }
  canvas.fillRect(0, waterline, kWidth, 2, kOlive);
  for (int x = 2; x < kWidth; x += 9) canvas.set(x, waterline - 1, kYellow);

  // The water mirrors the skyline, broken into ripples.
  for (int y = waterline + 2; y < kHeight; ++y) {
    // Two rows up for each row down halves the height of the reflection. With waterline 70, row 72
    // reads 66 and row 92 reads 26; even with 66 the last row reads 14, inside the picture.
    int mirrored = waterline - (y - waterline) * 2;
    // The sway grows from about 1 column near the quay to about 3 at the bottom, so canvas.at is
    // also asked for columns just outside the picture.
    double shift = std::sin(y * 1.3) * (1 + (y - waterline) * 0.1);
    for (int x = 0; x < kWidth; ++x) {
      uint8_t above = canvas.at(static_cast<int>(x + shift), mirrored);
      bool light = above == kYellow || above == kWarmLight || above == kWhite;
      uint8_t colour = kHarbour;
      // Leaving out one diagonal in three breaks the lights up; the pixels left out can still turn
      // navy like the dark water.
      if (light && (x + y) % 3 != 0) colour = above;
      else if (BayerThreshold(x, y) < 3) colour = kNavy;
      canvas.set(x, y, colour);
    }
  }
}

}  // namespace qrb::sample
