// A ball of fire on colour 0: a white-hot core, yellow, orange and red
// flames with ragged tongues, and sparks flying off. Everything else stays
// colour 0, which the sprite drawing skips, so over a picture it looks like
// an explosion.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

constexpr uint8_t kEmber = 2;
constexpr uint8_t kDeepRed = 4;
constexpr uint8_t kFlame = 8;
constexpr uint8_t kOrange = 10;
constexpr uint8_t kGold = 12;

// From the outside in: how the heat of a point shows.
constexpr uint8_t kHeat[] = {kEmber, kDeepRed, kRed, kFlame, kOrange, kGold, kYellow, kWhite};

double Ragged(double angle, double phase) {
  return 0.16 * std::sin(angle * 5 + phase) + 0.1 * std::sin(angle * 9 - phase * 1.7) +
         0.07 * std::sin(angle * 17 + phase * 0.3);
}

}  // namespace

void DrawFireball(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kEmber, {34, 6, 2});
  canvas.setCustom(kDeepRed, {48, 10, 2});
  canvas.setCustom(kFlame, {62, 22, 2});
  canvas.setCustom(kOrange, {63, 36, 4});
  canvas.setCustom(kGold, {63, 50, 12});

  canvas.fill(kBlack);
  const double cx = kWidth / 2.0, cy = kHeight / 2.0;
  const double radius = 40;
  const double phase = random.between(0, 6.28);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double dx = (x + 0.5 - cx) / radius, dy = (y + 0.5 - cy) / (radius * 0.92);
      double angle = std::atan2(dy, dx);
      double d = std::hypot(dx, dy) / (1 + Ragged(angle, phase));
      d += 0.06 * std::sin(x * 0.7 + y * 0.4) * std::sin(y * 0.9 - x * 0.3);
      if (d >= 1) continue;
      double heat = (1 - d) * (1 - d) * 10.5;
      int band = std::min(7, static_cast<int>(heat));
      double rest = heat - band;
      uint8_t colour = kHeat[band];
      if (band < 7 && rest * 16 > BayerThreshold(x, y) + 0.5) colour = kHeat[band + 1];
      canvas.set(x, y, colour);
    }
  }
  // Flame tongues licking outwards.
  for (int i = 0; i < 14; ++i) {
    double angle = random.between(0, 6.283);
    double length = random.between(8, 18);
    double start = radius * (0.75 + Ragged(angle, phase) * 0.6);
    for (double t = 0; t < length; t += 0.5) {
      double r = start + t;
      double width = 2.5 * (1 - t / length);
      double x = cx + std::cos(angle) * r, y = cy + std::sin(angle) * r * 0.92;
      uint8_t colour = t < length * 0.3 ? kOrange : t < length * 0.65 ? kFlame : kDeepRed;
      canvas.fillCircle(x, y, width, colour);
    }
  }
  // Sparks, brighter near the ball.
  for (int i = 0; i < 60; ++i) {
    double angle = random.between(0, 6.283);
    double r = radius * random.between(0.95, 1.4);
    int x = static_cast<int>(cx + std::cos(angle) * r);
    int y = static_cast<int>(cy + std::sin(angle) * r * 0.92);
    if (canvas.at(x, y) != kBlack) continue;
    uint8_t colour = r < radius * 1.15 ? kGold : r < radius * 1.3 ? kYellow : kWhite;
    canvas.set(x, y, colour);
  }
  // A margin of colour 0 all round, so the sprite never ends in a cut edge.
  for (int margin = 0; margin < 2; ++margin) {
    canvas.fillRect(0, margin, kWidth, 1, kBlack);
    canvas.fillRect(0, kHeight - 1 - margin, kWidth, 1, kBlack);
    canvas.fillRect(margin, 0, 1, kHeight, kBlack);
    canvas.fillRect(kWidth - 1 - margin, 0, 1, kHeight, kBlack);
  }
}

}  // namespace qrb::sample
