// Rolling hills under a day sky, a house or two, trees and a path.
#include <algorithm>
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// Paints back to front on one canvas: sky, sun, clouds and birds, then three ridges, the path,
// houses, trees and tufts, each step covering what lies behind it. Pixels hold colour numbers, and
// DrawCountryside gives the five slots below their levels at the start. The nearest ridge fixes
// where the later things stand. The random draws form one sequence, so adding, dropping or moving
// one changes what is drawn after it.
constexpr uint8_t kTreeCrown = 2;
constexpr uint8_t kWood = 4;
constexpr uint8_t kGrass = 8;
constexpr uint8_t kSkyMiddle = 10;
constexpr uint8_t kHorizon = 12;

// groundY is the row just under the wall, and the sizes follow from the width: at 12 the wall is 8
// high, the door 3 by 4 and a window 2 by 2.
void DrawHouse(PictureCanvas& canvas, int x, int groundY, int width, SceneRandom& random) {
  int wallHeight = width * 2 / 3;
  int top = groundY - wallHeight;
  canvas.fillRect(x, top, width, wallHeight, kGrey);
  // The chimney goes in before the roof, which then hides its foot.
  canvas.fillRect(x + width - 3, top - width / 2, 3, width / 2, kDarkGrey);
  Point roof[] = {{x - 2.0, top + 0.0}, {x + width / 2.0, top - width * 0.55},
                  {x + width + 2.0, top + 0.0}};
  canvas.fillPolygon(roof, kRed);
  int doorWidth = std::max(3, width / 5);
  canvas.fillRect(x + width / 2 - doorWidth / 2, groundY - wallHeight * 3 / 5, doorWidth,
                  wallHeight * 3 / 5, kWood);
  int windowSize = std::max(2, width / 6);
  for (int side : {0, 1}) {
    int wx = side == 0 ? x + 2 : x + width - 2 - windowSize;
    // The left window stays dark and takes no random draw, since side is tested first.
    bool lit = side == 1 && random.chance(0.4);
    canvas.fillRect(wx, top + wallHeight / 4, windowSize, windowSize, lit ? kYellow : kNavy);
  }
}

void DrawWindmill(PictureCanvas& canvas, double x, double groundY, double turn) {
  Point tower[] = {{x - 5, groundY}, {x - 3, groundY - 20}, {x + 3, groundY - 20}, {x + 5, groundY}};
  canvas.fillPolygon(tower, kGrey);
  Point cap[] = {{x - 4, groundY - 20}, {x, groundY - 25}, {x + 4, groundY - 20}};
  canvas.fillPolygon(cap, kRed);
  canvas.fillRect(static_cast<int>(x) - 1, static_cast<int>(groundY) - 5, 3, 5, kWood);
  const double hubX = x, hubY = groundY - 21;
  for (int sail = 0; sail < 4; ++sail) {
    double a = turn + sail * 1.5708;
    double ux = std::cos(a), uy = std::sin(a);
    // (ux, uy) points along the arm and (-uy, ux) across it. With a = 0 the corners lie at (4, 0),
    // (14, 0), (14, 4) and (4, 4) from the hub.
    Point blade[] = {{hubX + ux * 4, hubY + uy * 4},
                     {hubX + ux * 14, hubY + uy * 14},
                     {hubX + ux * 14 - uy * 4, hubY + uy * 14 + ux * 4},
                     {hubX + ux * 4 - uy * 4, hubY + uy * 4 + ux * 4}};
    canvas.fillPolygon(blade, kWood);
    canvas.line(static_cast<int>(hubX), static_cast<int>(hubY), static_cast<int>(hubX + ux * 14),
                static_cast<int>(hubY + uy * 14), kDarkGrey);
  }
  canvas.set(static_cast<int>(hubX), static_cast<int>(hubY), kDarkGrey);
}

}  // namespace

void DrawCountryside(PictureCanvas& canvas, SceneRandom& random) {
  int season = random.range(0, 2);  // spring, summer, autumn
  Levels grass[] = {{18, 46, 14}, {22, 40, 8}, {34, 36, 10}};
  Levels crown[] = {{8, 30, 10}, {6, 24, 6}, {50, 22, 4}};
  canvas.setCustom(kGrass, grass[season]);
  canvas.setCustom(kTreeCrown, crown[season]);
  canvas.setCustom(kWood, {random.range(24, 32), random.range(14, 18), random.range(4, 8)});
  canvas.setCustom(kSkyMiddle, {random.range(14, 24), random.range(32, 42), 60});
  canvas.setCustom(kHorizon, {random.range(44, 54), random.range(50, 58), 62});

  const int horizon = random.range(44, 56);
  const uint8_t sky[] = {kBlue, kSkyMiddle, kHorizon};
  canvas.verticalGradient(0, horizon, sky);
  double sunX = random.between(14, 98);
  const double sunRadius = random.between(6, 9);
  const double sunY = random.between(12, 22);
  DrawSun(canvas, sunX, sunY, sunRadius, kYellow, kWhite);
  for (int i = random.range(2, 3); i > 0; --i) {
    // Each draw has its own statement: C++ leaves the order of argument evaluation open, so draws
    // inside the call could differ between compilers.
    const double width = random.between(18, 30);
    const double cloudY = random.between(10, horizon - 18);
    const double cloudX = random.between(10, 102);
    DrawCloud(canvas, cloudX, cloudY, width, kWhite, kGrey, random);
  }
  for (int i = random.range(1, 3); i > 0; --i) {
    const int birdY = random.range(8, 28);
    const int birdX = random.range(10, 100);
    DrawBird(canvas, birdX, birdY, kBlack);
  }

  FillBelow(canvas, Ridge::Random(random, horizon - 6, 5), kSlate);
  Ridge middle = Ridge::Random(random, horizon + 3, 4);
  FillBelow(canvas, middle, kOlive);
  Ridge near = Ridge::Random(random, horizon + 14, 3);
  FillBelow(canvas, near, kGrass);

  // A path that winds from the bottom edge up to the houses.
  double pathX = random.between(30, 80);
  for (int y = kHeight - 1; y > near.heightAt(pathX); --y) {
    // depth is 0 at the horizon and nears 1 at the bottom, widening both path and sway. With
    // horizon 50, row 92 gets a half width of 7.8 and row 64 one of 3.3.
    double depth = double(y - horizon) / (kHeight - horizon);
    double centre = pathX + std::sin(y * 0.15) * 6 * depth;
    double half = 1 + 7 * depth;
    for (int x = int(centre - half); x <= int(centre + half); ++x) canvas.set(x, y, kWood);
  }

  int houses = random.range(1, 2);
  if (random.chance(0.4)) ++houses;
  houses = std::min(houses, 2);
  for (int i = 0; i < houses; ++i) {
    int x = static_cast<int>(pathX) + (i == 0 ? -22 : 8);
    // The ridge is read at about the middle of the house, and the 2 extra rows sink the foot into
    // the grass.
    int ground = static_cast<int>(near.heightAt(x + 6)) + 2;
    if (i == 1 && random.chance(0.5)) {
      DrawWindmill(canvas, x + 8, ground, random.between(0, 1.5));
    } else {
      DrawHouse(canvas, x, ground, random.range(12, 16), random);
    }
  }
  for (int i = random.range(3, 5); i > 0; --i) {
    double x = random.between(4, 108);
    // A tree within 26 columns of the path moves 52 on, wrapping at 108. With pathX 80, x = 70
    // gives 122, wraps to 14 and ends at 16. Either way it lands at least 28 from pathX.
    if (std::abs(x - pathX) < 26) x = std::fmod(x + 52, 108.0) + 2;
    const double height = random.between(14, 24);
    const double ground = near.heightAt(x) + random.between(2, 12);
    DrawRoundTree(canvas, x, ground, height, kWood, kTreeCrown, kGreen);
  }
  for (int i = 0; i < 40; ++i) {
    int x = random.range(0, kWidth - 1);
    int y = random.range(static_cast<int>(near.heightAt(x)) + 2, kHeight - 1);
    // Only bare grass takes a tuft, so path, houses and trees stay unspeckled.
    if (canvas.at(x, y) == kGrass) canvas.set(x, y, random.chance(0.5) ? kGreen : kOlive);
  }
}

}  // namespace qrb::sample
