// A meadow of flowers in front of a hedge and a fence, a butterfly above.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Stacks sky, distant ridge, hedge, fence and meadow, each placed relative to hedgeTop, then
// scatters grass blades and flowers and puts the butterfly on last. A flower's depth in the meadow
// sets its size. The slots below are colour numbers, and DrawGarden draws their levels before
// anything else, so a change in those draws shifts the rest of the scene.
constexpr uint8_t kHedge = 2;
constexpr uint8_t kPetal = 4;
constexpr uint8_t kGrass = 8;
constexpr uint8_t kSkyMiddle = 10;
constexpr uint8_t kHorizon = 12;

// (x, y) is the middle of the head, and the stem hangs 3 sizes below it. The stem is drawn first
// so that the petals cover its top.
void DrawFlower(PictureCanvas& canvas, double x, double y, double size, uint8_t petal,
                uint8_t centre) {
  canvas.line(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x),
              static_cast<int>(y + size * 3), kGreen);
  canvas.set(static_cast<int>(x) + 1, static_cast<int>(y + size * 2), kGreen);
  for (int i = 0; i < 5; ++i) {
    // The step is a fifth of a turn. Neighbouring petals sit about 1.18 sizes apart with a radius
    // of 0.7, so they overlap into a closed ring, and the centre fills the hole.
    double a = i * 1.2566 + 0.3;
    canvas.fillCircle(x + std::cos(a) * size, y + std::sin(a) * size, size * 0.7, petal);
  }
  canvas.fillCircle(x, y, size * 0.55, centre);
}

void DrawButterfly(PictureCanvas& canvas, double x, double y) {
  canvas.fillEllipse(x - 3, y - 2, 3, 2.5, kNavy);
  canvas.fillEllipse(x + 3, y - 2, 3, 2.5, kNavy);
  canvas.fillEllipse(x - 2.5, y + 2, 2, 1.8, kBlue);
  canvas.fillEllipse(x + 2.5, y + 2, 2, 1.8, kBlue);
  canvas.set(static_cast<int>(x - 3), static_cast<int>(y - 2), kYellow);
  canvas.set(static_cast<int>(x + 3), static_cast<int>(y - 2), kYellow);
  // The body comes last, over the inner edges of the wings.
  canvas.line(static_cast<int>(x), static_cast<int>(y - 3), static_cast<int>(x),
              static_cast<int>(y + 3), kBlack);
}

}  // namespace

void DrawGarden(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kHedge, {random.range(4, 10), random.range(20, 28), random.range(6, 12)});
  canvas.setCustom(kPetal, {random.range(44, 62), random.range(10, 30), random.range(30, 60)});
  canvas.setCustom(kGrass, {random.range(16, 26), random.range(40, 50), random.range(8, 16)});
  canvas.setCustom(kSkyMiddle, {random.range(24, 34), random.range(40, 48), 62});
  canvas.setCustom(kHorizon, {random.range(50, 58), random.range(54, 60), 62});

  const int hedgeTop = random.range(34, 42);
  const uint8_t sky[] = {kBlue, kSkyMiddle, kHorizon};
  // The sky runs on below the base rows of both ridges, so a dip in either still shows sky behind
  // it.
  canvas.verticalGradient(0, hedgeTop + 6, sky);
  const double sunY = random.between(10, 16);
  const double sunX = random.between(76, 102);
  DrawSun(canvas, sunX, sunY, 7, kYellow, kWhite);
  const double cloudY = random.between(10, 18);
  const double cloudX = random.between(16, 60);
  DrawCloud(canvas, cloudX, cloudY, 26, kWhite, kGrey, random);
  FillBelow(canvas, Ridge::Random(random, hedgeTop - 2, 3), kSlate);
  Ridge hedge = Ridge::Random(random, hedgeTop + 4, 2);
  FillBelow(canvas, hedge, kHedge);
  for (int x = 0; x < kWidth; x += 3) {
    // Circles 4.4 wide every 3 columns overlap and give the hedge a bumpy top.
    canvas.fillCircle(x, hedge.heightAt(x), 2.2, kHedge);
  }
  int grassTop = hedgeTop + 14;
  canvas.fillRect(0, grassTop, kWidth, kHeight - grassTop, kGrass);

  // A wooden fence along the hedge.
  int fenceY = grassTop - 1;
  canvas.fillRect(0, fenceY - 8, kWidth, 1, kGrey);
  canvas.fillRect(0, fenceY - 4, kWidth, 1, kGrey);
  for (int x = random.range(0, 5); x < kWidth; x += 7) {
    // The posts go over the rails and end on fenceY, the row just above the grass.
    canvas.fillRect(x, fenceY - 10, 2, 11, kGrey);
    canvas.set(x + 1, fenceY - 10, kDarkGrey);
    canvas.fillRect(x + 1, fenceY - 9, 1, 10, kDarkGrey);
  }
  for (int i = 0; i < 120; ++i) {
    int x = random.range(0, kWidth - 1);
    int y = random.range(grassTop, kHeight - 1);
    canvas.set(x, y, random.chance(0.5) ? kGreen : kOlive);
    // The tip is one row higher, so a blade on the first grass row reaches over the foot of the
    // fence.
    canvas.set(x, y - 1, kGreen);
  }
  // petals and centres are read with the same index, so the two lists must stay equally long, and
  // i % 5 must match that length.
  const uint8_t petals[] = {kRed, kWhite, kPetal, kYellow, kPetal};
  const uint8_t centres[] = {kYellow, kYellow, kWhite, kOlive, kYellow};
  for (int i = 0; i < 16; ++i) {
    double y = random.between(grassTop + 2, kHeight - 8);
    // With grassTop 54, a flower at row 56 has a size of about 1.3 and one at row 85 about 2.9.
    // The canvas clips stems that pass the bottom edge.
    double depth = (y - grassTop) / (kHeight - grassTop);
    int kind = i % 5;
    DrawFlower(canvas, random.between(4, 108), y, 1.2 + depth * 2.2, petals[kind], centres[kind]);
  }
  const double butterflyY = random.between(grassTop - 24, grassTop - 10);
  const double butterflyX = random.between(20, 92);
  DrawButterfly(canvas, butterflyX, butterflyY);
}

}  // namespace qrb::sample
