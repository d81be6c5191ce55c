// A snowy village at dusk: snow on roofs and pines, a snowman, falling snow.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Builds the village from the sky down to the falling snow, each layer overwriting what lies
// beneath. A random horizon row places the sky gradient, the far grey ridge and the white ground,
// and the ground ridge then gives trees, cottages and fence their footing. Two steps read pixels
// back, one to shade the snow and one to pick flake colours, so their result depends on what has
// been painted before them.
constexpr uint8_t kPineGreen = 2;
constexpr uint8_t kTimber = 4;
constexpr uint8_t kBrick = 8;
constexpr uint8_t kCarrot = 10;
constexpr uint8_t kDuskGlow = 12;

void DrawCottage(PictureCanvas& canvas, int x, int groundY, int width, uint8_t wall) {
  int height = width * 3 / 4;
  canvas.fillRect(x, groundY - height, width, height, wall);
  // Drawn before the roof, which then covers the chimney's foot. With width 16 the walls are 12
  // high, the roof peaks 20 above the ground and the chimney starts 22 above it.
  canvas.fillRect(x + width - 4, groundY - height - width / 2 - 2, 3, width / 2, kDarkGrey);
  Point roof[] = {{x - 3.0, groundY - height + 1.0}, {x + width / 2.0, groundY - height - width * 0.5},
                  {x + width + 3.0, groundY - height + 1.0}};
  canvas.fillPolygon(roof, kWhite);
  Point shade[] = {{x + width / 2.0, groundY - height - width * 0.5}, {x + width + 3.0, groundY - height + 1.0},
                   {x + width / 2.0, groundY - height + 1.0}};
  canvas.fillPolygon(shade, kGrey);
  canvas.fillRect(x + 2, groundY - height + 3, 3, 3, kYellow);
  canvas.fillRect(x + width - 5, groundY - height + 3, 3, 3, kYellow);
  canvas.fillRect(x + width / 2 - 1, groundY - 6, 3, 6, kTimber);
  canvas.set(x + width / 2, groundY - 8, kGreen);
  canvas.set(x + width / 2 - 1, groundY - 8, kGreen);
  canvas.set(x + width / 2 + 1, groundY - 8, kRed);
}

void DrawSnowman(PictureCanvas& canvas, double x, double groundY) {
  canvas.fillCircle(x, groundY - 6, 6.5, kWhite);
  canvas.fillCircle(x, groundY - 16, 4.5, kWhite);
  // The grey disc sits a little right of and below the body's centre. The white disc of radius 5
  // then covers most of it, which leaves a thin crescent of shade at the lower right.
  canvas.fillCircle(x + 1.5, groundY - 5, 4, kGrey);
  canvas.fillCircle(x, groundY - 6, 5, kWhite);
  canvas.fillRect(static_cast<int>(x) - 5, static_cast<int>(groundY) - 21, 11, 1, kBlack);
  canvas.fillRect(static_cast<int>(x) - 3, static_cast<int>(groundY) - 26, 7, 5, kBlack);
  canvas.set(static_cast<int>(x) - 2, static_cast<int>(groundY) - 17, kBlack);
  canvas.set(static_cast<int>(x) + 1, static_cast<int>(groundY) - 17, kBlack);
  canvas.fillRect(static_cast<int>(x), static_cast<int>(groundY) - 16, 3, 1, kCarrot);
  // The scarf hides the join: the head ends 11.5 above the ground and the body begins at 12.5.
  canvas.fillRect(static_cast<int>(x) - 4, static_cast<int>(groundY) - 12, 9, 2, kRed);
  canvas.fillRect(static_cast<int>(x) + 2, static_cast<int>(groundY) - 11, 2, 4, kRed);
  canvas.set(static_cast<int>(x), static_cast<int>(groundY) - 8, kBlack);
  canvas.set(static_cast<int>(x), static_cast<int>(groundY) - 5, kBlack);
  canvas.line(static_cast<int>(x) - 5, static_cast<int>(groundY) - 13, static_cast<int>(x) - 10,
              static_cast<int>(groundY) - 17, kTimber);
}

}  // namespace

void DrawWinter(PictureCanvas& canvas, SceneRandom& random) {
  canvas.setCustom(kPineGreen, {random.range(2, 8), random.range(14, 22), random.range(10, 18)});
  canvas.setCustom(kTimber, {random.range(22, 30), random.range(12, 16), random.range(4, 8)});
  canvas.setCustom(kBrick, {random.range(40, 50), random.range(14, 20), random.range(10, 16)});
  canvas.setCustom(kCarrot, {62, random.range(28, 36), random.range(0, 6)});
  canvas.setCustom(kDuskGlow, {random.range(44, 56), random.range(30, 40), random.range(36, 48)});

  const int horizon = random.range(48, 56);
  const uint8_t sky[] = {kNavy, kSlate, kDuskGlow};
  canvas.verticalGradient(0, horizon, sky);
  DrawStars(canvas, 20, horizon / 3, kWhite, kGrey, random);
  const double moonY = random.between(8, 14);
  const double moonX = random.between(10, 100);
  canvas.fillCircle(moonX, moonY, 4, kWhite);

  FillBelow(canvas, Ridge::Random(random, horizon - 3, 3), kGrey);
  Ridge ground = Ridge::Random(random, horizon + 8, 3);
  FillBelow(canvas, ground, kWhite);
  // A frozen pond and the shadows in the snow.
  double pondX = random.between(14, 44);
  canvas.fillEllipse(pondX, kHeight - 10, random.between(10, 14), 3.5, kSlate);
  canvas.fillEllipse(pondX - 3, kHeight - 11, 5, 1, kBlue);
  for (int y = horizon; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Only pixels that are still white change, so the pond and the far ridge keep their colours.
      // This has to run before the snow on pines and roofs and the snowman are painted, or their
      // white would be streaked too. The sine makes slanted bands and the threshold thins them.
      if (canvas.at(x, y) == kWhite && std::sin(x * 0.12 + y * 0.3) > 0.7 && BayerThreshold(x, y) < 6) {
        canvas.set(x, y, kGrey);
      }
    }
  }
  for (int i = random.range(3, 5); i > 0; --i) {
    double x = random.between(0, 112);
    double base = ground.heightAt(x) + 2;
    double height = random.between(14, 22);
    DrawPine(canvas, x, base, height, kPineGreen, kTimber);
    for (int s = 0; s < 3; ++s) {
      // Snow lies at three levels a quarter of the height apart: on a pine 20 high, about 2, 7 and
      // 12 rows below the tip.
      double top = base - height + s * height * 0.25;
      canvas.fillEllipse(x, top + height * 0.12, height * 0.1, 1, kWhite);
    }
  }
  int cottageX = random.range(6, 40);
  DrawCottage(canvas, cottageX, static_cast<int>(ground.heightAt(cottageX + 8)) + 3, random.range(16, 20), kBrick);
  // At least 30 columns on, which clears the first cottage: at most 20 wide, with eaves reaching 3
  // further.
  int second = cottageX + random.range(30, 50);
  if (second < 96) {
    DrawCottage(canvas, second, static_cast<int>(ground.heightAt(second + 7)) + 3, 14, kTimber);
  }
  // Fence posts poking out of the snow.
  for (int x = 2; x < kWidth; x += 8) {
    int y = static_cast<int>(ground.heightAt(x)) + 12;
    canvas.fillRect(x, y, 2, 5, kOlive);
    canvas.set(x, y - 1, kWhite);
  }
  DrawSnowman(canvas, random.between(66, 100), kHeight - 4);
  for (int i = 0; i < 70; ++i) {
    int x = random.range(0, kWidth - 1), y = random.range(0, kHeight - 1);
    // A white flake would vanish on white, so there it is grey. Earlier flakes count too: a second
    // hit on a white one turns it grey.
    canvas.set(x, y, canvas.at(x, y) == kWhite ? kGrey : kWhite);
  }
  for (int i = 0; i < 6; ++i) {
    const int stoneY = random.range(0, horizon);
    const int stoneX = random.range(0, 111);
    canvas.set(stoneX, stoneY, kDarkGrey);
  }
}

}  // namespace qrb::sample
