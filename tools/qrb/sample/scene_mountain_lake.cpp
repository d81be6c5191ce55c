// Snow-capped mountains over a still lake, pines on the shore.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Paints the land above the shore first, then makes the lake by reading those finished pixels back
// and translating their colours. The rock, snow and meadow colours used above the shore are
// therefore tied to the tests in the water loop. Pines, bank and reeds follow the water, so they
// cover it and have no reflection.
constexpr uint8_t kForest = 2;
constexpr uint8_t kLake = 4;
constexpr uint8_t kMeadow = 8;
constexpr uint8_t kSkyMiddle = 10;
constexpr uint8_t kHorizon = 12;

// Two triangles meet on the upright line below the peak, lit on the left and dark on the right.
// The random factor varies only the right foot.
void DrawMountain(PictureCanvas& canvas, double peakX, double peakY, double baseY, double half,
                  uint8_t rock, uint8_t shade, SceneRandom& random) {
  Point lit[] = {{peakX, peakY}, {peakX, baseY}, {peakX - half, baseY}};
  Point dark[] = {{peakX, peakY}, {peakX + half * random.between(0.8, 1.2), baseY}, {peakX, baseY}};
  canvas.fillPolygon(lit, rock);
  canvas.fillPolygon(dark, shade);
  double snow = (baseY - peakY) * random.between(0.25, 0.38);
  // By similar triangles the snow ends on the left slope: 40 high with half 30 and 12 of snow
  // gives 9.
  double snowHalf = half * snow / (baseY - peakY);
  Point cap[] = {{peakX, peakY - 0.5},
                 {peakX + snowHalf, peakY + snow},
                 {peakX + snowHalf * 0.4, peakY + snow * 0.75},
                 {peakX, peakY + snow},
                 {peakX - snowHalf * 0.5, peakY + snow * 0.7},
                 {peakX - snowHalf, peakY + snow}};
  canvas.fillPolygon(cap, kWhite);
  Point capShade[] = {{peakX, peakY}, {peakX + snowHalf, peakY + snow}, {peakX, peakY + snow}};
  canvas.fillPolygon(capShade, kGrey);
}

}  // namespace

void DrawMountainLake(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kForest, {random.range(4, 8), random.range(18, 26), random.range(10, 16)});
  canvas.setCustom(kLake, {random.range(8, 14), random.range(24, 34), random.range(40, 50)});
  canvas.setCustom(kMeadow, {random.range(20, 30), random.range(38, 46), random.range(10, 18)});
  canvas.setCustom(kSkyMiddle, {random.range(20, 30), random.range(36, 44), 62});
  canvas.setCustom(kHorizon, {random.range(48, 58), random.range(52, 60), 63});

  const int shore = random.range(56, 62);
  const uint8_t sky[] = {kBlue, kSkyMiddle, kHorizon};
  canvas.verticalGradient(0, shore, sky);
  const double sunY = random.between(8, 14);
  const double sunX = random.between(10, 100);
  DrawSun(canvas, sunX, sunY, 5, kYellow, kWhite);
  const double cloudY = random.between(10, 20);
  const double cloudX = random.between(20, 90);
  DrawCloud(canvas, cloudX, cloudY, 24, kWhite, kHorizon, random);

  for (int i = 0; i < 3; ++i) {
    const double half = random.between(24, 34);
    const double peakY = random.between(20, 30);
    const double peakX = random.between(10, 100);
    DrawMountain(canvas, peakX, peakY, shore, half, kSlate, kNavy, random);
  }
  const double half = random.between(34, 42);
  const double peakY = random.between(12, 18);
  const double peakX = random.between(30, 80);
  // The main peak is higher than the three before it and painted last, so it stands in front.
  DrawMountain(canvas, peakX, peakY, shore, half, kDarkGrey, kSlate, random);
  canvas.fillRect(0, shore - 4, kWidth, 5, kMeadow);
  for (int x = 0; x < kWidth; ++x) {
    if (BayerThreshold(x, shore - 4) < 6) canvas.set(x, shore - 5, kMeadow);
  }

  // The lake mirrors everything above the shore, darker and rippled.
  for (int y = shore + 1; y < kHeight; ++y) {
    // Row shore + 1 reads shore - 1, and with shore 60 row 92 reads 28. The source rows lie above
    // the shore, so the loop never reads what it has written.
    int mirrored = 2 * shore - y;
    for (int x = 0; x < kWidth; ++x) {
      // The ripple shifts by -1, 0 or 1 column, so at the edges canvas.at is also asked for
      // columns -1 and 112.
      int sx = x + static_cast<int>(std::lround(std::sin(y * 0.9 + x * 0.05) * 0.8));
      uint8_t above = canvas.at(sx, mirrored);
      uint8_t colour = kLake;
      if (above == kWhite || above == kGrey) colour = kGrey;
      else if (above == kSlate || above == kDarkGrey || above == kNavy) colour = kSlate;
      else if (above == kMeadow) colour = kForest;
      if ((y - shore) % 5 == 0 && BayerThreshold(x, y) < 8) colour = kLake;
      double depth = double(y - shore) / (kHeight - shore);
      // Navy starts below half depth and thickens downwards: at depth 0.75, 18 beats thresholds 0
      // to 5, so 6 pixels in 16 darken. Coming after the streak test, it can darken streaks too.
      if (colour == kLake && depth * 24 > BayerThreshold(x, y) + 12) colour = kNavy;
      canvas.set(x, y, colour);
    }
  }
  for (int i = random.range(6, 10); i > 0; --i) {
    double x = random.between(0, 112);
    const double height = random.between(10, 18);
    const double ground = shore - 1 + random.between(0, 2);
    DrawPine(canvas, x, ground, height, kForest, kOlive);
  }
  // Reeds and flowers on the near bank.
  bool bankLeft = random.chance(0.5);
  // The centre is below the picture, so only the top of the ellipse shows. The reed columns that
  // follow stay within its width.
  canvas.fillEllipse(bankLeft ? 8 : 104, kHeight + 2, 30, 10, kMeadow);
  for (int i = 0; i < 9; ++i) {
    int x = bankLeft ? random.range(0, 26) : random.range(86, kWidth - 1);
    int y = kHeight - 1 - random.range(0, 3);
    canvas.set(x, y, kGreen);
    canvas.set(x, y - 1, kGreen);
    canvas.set(x, y - 2, i % 2 == 0 ? kRed : kYellow);
  }
}

}  // namespace qrb::sample
