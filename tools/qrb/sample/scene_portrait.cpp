// A friendly face: skin, hair, eyes and smile vary from picture to picture.
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// These are the palette slots that scene_parts.h leaves unnamed. DrawPortrait gives them new
// levels for each picture, so they mean something else in other scenes.
constexpr uint8_t kHair = 2;
constexpr uint8_t kSkinShade = 4;
constexpr uint8_t kSkin = 8;
constexpr uint8_t kShirt = 10;
constexpr uint8_t kBlush = 12;

// Levels that belong together. One draw picks a whole Tone, so shade and blush always suit the
// skin.
struct Tone {
  Levels skin;
  Levels shade;
  Levels blush;
};

void DrawEye(PictureCanvas& canvas, double x, double y, uint8_t iris, bool wink) {
  // A winking eye is just a flat line. An open one is layered from the white to the iris, the
  // pupil and a glint, and each layer would vanish if drawn before the one under it.
  if (wink) {
    canvas.line(static_cast<int>(x - 3), static_cast<int>(y), static_cast<int>(x + 3),
                static_cast<int>(y), kBlack);
    return;
  }
  canvas.fillEllipse(x, y, 4, 2.6, kWhite);
  canvas.fillCircle(x, y, 2, iris);
  canvas.fillCircle(x, y, 1, kBlack);
  canvas.set(static_cast<int>(x) + 1, static_cast<int>(y) - 1, kWhite);
}

}  // namespace

// Paints from the background forwards. Several steps read pixels back with canvas.at and change
// only a certain colour, so moving a step can change what a later one finds as well as what it
// covers.
void DrawPortrait(PictureCanvas& canvas, SceneRandom& random) {
  const Tone tones[] = {
      {{60, 48, 38}, {50, 36, 28}, {62, 38, 34}},
      {{54, 40, 28}, {44, 30, 20}, {58, 32, 26}},
      {{40, 26, 16}, {30, 18, 10}, {46, 24, 18}},
      {{28, 18, 10}, {20, 12, 6}, {36, 18, 12}},
  };
  const Levels hair[] = {{8, 6, 4}, {26, 14, 6}, {56, 44, 16}, {46, 16, 6}, {40, 40, 42}, {14, 10, 24}};
  // The bounds of this draw, and of those for hair and irises, must follow the lengths of their
  // arrays.
  const Tone& tone = tones[random.range(0, 3)];
  canvas.setCustom(kSkin, tone.skin);
  canvas.setCustom(kSkinShade, tone.shade);
  canvas.setCustom(kBlush, tone.blush);
  canvas.setCustom(kHair, hair[random.range(0, 5)]);
  canvas.setCustom(kShirt, {random.range(10, 60), random.range(10, 50), random.range(10, 60)});

  // Background: soft diagonal stripes with a few golden dots.
  int stripe = random.range(5, 9);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // x + y is constant along a diagonal. With stripe 6, sums 0 to 5 are kSlate, 6 to 11 are
      // kNavy, and so on.
      canvas.set(x, y, ((x + y) / stripe) % 2 == 0 ? kSlate : kNavy);
    }
  }
  for (int i = 0; i < 14; ++i) {
    const double starY = random.between(0, 93);
    const double starX = random.between(0, 112);
    canvas.fillCircle(starX, starY, 1.2, kYellow);
  }

  const double cx = random.between(50, 62);
  const double cy = random.between(42, 48);
  const double rx = random.between(22, 26);
  const double ry = random.between(27, 31);
  bool longHair = random.chance(0.5);

  // Shoulders and shirt, with stripes and a collar.
  canvas.fillEllipse(cx, kHeight + 10, 46, 26, kShirt);
  // Recolours every fourth row of the shirt, and only pixels that are still kShirt, so the
  // background beside it stays untouched. The neck comes afterwards and so gets no stripes.
  for (int y = kHeight - 14; y < kHeight; y += 4) {
    for (int x = 0; x < kWidth; ++x) {
      if (canvas.at(x, y) == kShirt) canvas.set(x, y, kOlive);
    }
  }
  canvas.fillRect(static_cast<int>(cx - 7), static_cast<int>(cy + ry - 6), 14, 12, kSkinShade);

  // Long hair goes down before the collar, ears and face, which then cover its middle and leave it
  // showing around the head.
  if (longHair) canvas.fillEllipse(cx, cy + 6, rx + 6, ry + 4, kHair);
  // The outline runs down the outer edge to a point at kHeight - 3 and back along an inner edge
  // whose point is at kHeight - 8, which makes a V-shaped band.
  Point collar[] = {{cx - 12, kHeight - 12.0}, {cx, kHeight - 3.0}, {cx + 12, kHeight - 12.0},
                    {cx + 8, kHeight - 14.0}, {cx, kHeight - 8.0}, {cx - 8, kHeight - 14.0}};
  canvas.fillPolygon(collar, kGrey);
  canvas.fillCircle(cx, kHeight - 1.5, 1.2, kGreen);
  canvas.fillCircle(cx + 20, kHeight - 6, 1.5, kBlue);
  // The ears are centred on the edge of the face, so the face drawn next hides their inner halves.
  canvas.fillEllipse(cx - rx, cy + 2, 3, 5, kSkinShade);
  canvas.fillEllipse(cx + rx, cy + 2, 3, 5, kSkinShade);
  canvas.fillEllipse(cx, cy, rx, ry, kSkin);
  // The jaw in shade along the lower right.
  for (int y = static_cast<int>(cy); y < cy + ry; ++y) {
    for (int x = static_cast<int>(cx); x < cx + rx; ++x) {
      double dx = (x - cx) / rx, dy = (y - cy) / ry;
      double d = dx * dx + dy * dy;
      // d is 1 at the edge of the face. The limit grows from 0 at d = 0.78 to 17.6 at the edge, so
      // more and more thresholds pass and the shade thickens gradually. It touches only kSkin
      // pixels, so it must run before the hair and features are drawn.
      if (canvas.at(x, y) == kSkin && d > 0.78 && BayerThreshold(x, y) < (d - 0.78) * 80) {
        canvas.set(x, y, kSkinShade);
      }
    }
  }
  // Hair over the top of the head.
  canvas.fillEllipse(cx, cy - ry * 0.55, rx + 2, ry * 0.55, kHair);
  for (int x = static_cast<int>(cx - rx); x < cx + rx; ++x) {
    double fringe = cy - ry * 0.45 + std::sin(x * 0.7) * 2;
    for (int y = static_cast<int>(cy - ry * 0.6); y < fringe; ++y) canvas.set(x, y, kHair);
  }
  if (random.chance(0.35)) {
    // A hat.
    canvas.fillEllipse(cx, cy - ry * 1.0, rx * 0.75, ry * 0.3, kRed);
    canvas.fillRect(static_cast<int>(cx - rx - 4), static_cast<int>(cy - ry * 0.95),
                    static_cast<int>(2 * rx + 8), 3, kRed);
  }

  const uint8_t irises[] = {kBlue, kGreen, kOlive, kSlate};
  uint8_t iris = irises[random.range(0, 3)];
  double eyeY = cy - random.between(2, 4);
  bool wink = random.chance(0.2);
  // Only the other eye can wink, so at least one is always open.
  DrawEye(canvas, cx - 9, eyeY, iris, false);
  DrawEye(canvas, cx + 9, eyeY, iris, wink);
  canvas.line(static_cast<int>(cx - 13), static_cast<int>(eyeY - 5), static_cast<int>(cx - 6),
              static_cast<int>(eyeY - 6), kDarkGrey);
  canvas.line(static_cast<int>(cx + 6), static_cast<int>(eyeY - 6), static_cast<int>(cx + 13),
              static_cast<int>(eyeY - 5), kDarkGrey);
  canvas.fillEllipse(cx - 14, cy + 7, 4, 2.5, kBlush);
  canvas.fillEllipse(cx + 14, cy + 7, 4, 2.5, kBlush);
  canvas.line(static_cast<int>(cx), static_cast<int>(eyeY + 3), static_cast<int>(cx - 2),
              static_cast<int>(cy + 6), kSkinShade);
  // Starts where the previous line ended, so the bridge and the tip of the nose join.
  canvas.line(static_cast<int>(cx - 2), static_cast<int>(cy + 6), static_cast<int>(cx + 1),
              static_cast<int>(cy + 7), kSkinShade);

  // The smile: a red crescent, with teeth for the broad ones.
  double mouthY = cy + 13;
  double width = random.between(7, 10);
  canvas.fillEllipse(cx, mouthY, width, 4.5, kRed);
  // Skin painted slightly higher and wider cuts away the top of the red ellipse. At the centre,
  // red remains from about mouthY + 1 to mouthY + 4.5, which leaves the crescent.
  canvas.fillEllipse(cx, mouthY - 2.5, width + 1, 3.5, kSkin);
  if (random.chance(0.6)) canvas.fillRect(static_cast<int>(cx - width / 2), static_cast<int>(mouthY), static_cast<int>(width), 1, kWhite);
  canvas.fillCircle(cx - rx - 1, cy + 9, 1.2, kYellow);
  if (random.chance(0.3)) {
    // Round glasses over both eyes.
    for (double side : {-9.0, 9.0}) {
      // A step of 0.05 moves at most 0.275 pixels along the rim, so the outline has no gaps.
      for (double a = 0; a < 6.283; a += 0.05) {
        canvas.set(static_cast<int>(cx + side + std::cos(a) * 5.5), static_cast<int>(eyeY + std::sin(a) * 4.5),
                   kDarkGrey);
      }
    }
    // The lenses end 3.5 pixels either side of cx, so this bridge just closes the space between
    // them.
    canvas.line(static_cast<int>(cx - 3), static_cast<int>(eyeY - 1), static_cast<int>(cx + 3),
                static_cast<int>(eyeY - 1), kDarkGrey);
  } else if (random.chance(0.4)) {
    // Freckles over the nose and cheeks.
    for (int i = 0; i < 10; ++i) {
      const double freckleY = cy + random.between(2, 7);
      const double freckleX = cx + random.between(-16, 16);
      canvas.set(static_cast<int>(freckleX), static_cast<int>(freckleY), kSkinShade);
    }
  }
}

}  // namespace qrb::sample
