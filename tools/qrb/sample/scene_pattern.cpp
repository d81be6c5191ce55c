// Geometric patterns that run through all 16 colours: rings, a plasma, a
// sunburst, tiles and nested squares.
#include <algorithm>
#include <cmath>

#include "tools/qrb/sample/scene_parts.h"
#include "tools/qrb/sample/scenes.h"

namespace qrb::sample {

namespace {

// The 16 colours in an order that runs from dark through cool to warm and
// back, so neighbours in the order sit well side by side.
constexpr uint8_t kColourRing[16] = {kBlack, kNavy, kSlate, kBlue,  10,   12,   kWhite, kYellow,
                                     kOlive, 8,     kRed,   4,      2,    kDarkGrey, kGrey,  kGreen};

uint8_t RingColour(double position) {
  // Using floor keeps negative positions on the ring: -1 becomes 15, where a plain remainder would
  // give a negative index. The final % 16 catches a tiny negative position that rounds up to
  // exactly 16.
  double wrapped = position - std::floor(position / 16) * 16;
  return kColourRing[static_cast<int>(wrapped) % 16];
}

// Between two neighbours of the ring at pixel (x, y).
uint8_t SmoothRingColour(PictureCanvas& canvas, int x, int y, double position) {
  double wrapped = position - std::floor(position / 16) * 16;
  int band = static_cast<int>(wrapped) % 16;
  // The fractional part says how far the pixel lies towards the next colour. Position 3.25 is a
  // quarter of the way from kBlue to colour 10, and band 15 blends back into band 0, so the ring
  // has no seam.
  return canvas.dither(x, y, wrapped - std::floor(wrapped), kColourRing[band],
                       kColourRing[(band + 1) % 16]);
}

void Rings(PictureCanvas& canvas, SceneRandom& random) {
  double cx = random.between(20, 92), cy = random.between(20, 72);
  double width = random.between(3, 5);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double d = std::hypot(x - cx, y - cy);
      double angle = std::atan2(y - cy, x - cx);
      // One colour lasts about width pixels outwards. The sine term pushes the band edges in and
      // out by up to 0.6 of a band in three lobes. It has the same value at both ends of atan2's
      // range, so no seam shows there.
      canvas.set(x, y, RingColour(d / width + std::sin(angle * 3) * 0.6));
    }
  }
}

void Plasma(PictureCanvas& canvas, SceneRandom& random) {
  double a = random.between(0.05, 0.12), b = random.between(0.05, 0.12);
  double phase = random.between(0, 6.28);
  auto value = [&](int x, int y) {
    // Four sines are added, so the result stays within -4 to 4. That is why low and high below can
    // start at the opposite ends.
    return std::sin(x * a + phase) + std::sin(y * b - phase) + std::sin((x + y) * 0.07) +
           std::sin(std::hypot(x - 56, y - 46) * 0.12);
  };
  // Stretched so that the values met run once through the whole ring.
  double low = 4, high = -4;
  // The extremes must be known for the whole picture before the first pixel can be scaled, hence
  // two passes over the same function.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      low = std::min(low, value(x, y));
      high = std::max(high, value(x, y));
    }
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The factor stays just below 16 so that the highest value lands at 15.99, in the last band,
      // instead of wrapping round to position 0.
      canvas.set(x, y, SmoothRingColour(canvas, x, y, (value(x, y) - low) / (high - low) * 15.99));
    }
  }
}

void Sunburst(PictureCanvas& canvas, SceneRandom& random) {
  double cx = random.between(40, 72), cy = random.between(34, 58);
  int rays = random.range(8, 16) * 2;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double angle = std::atan2(y - cy, x - cx) + 3.14159265;
      double d = std::hypot(x - cx, y - cy);
      int ray = static_cast<int>(angle / 6.2831853 * rays);
      // Moving 12 pixels outwards shifts a ray by one colour, which breaks the rays into steps.
      // Ray 3 at distance 30 takes index 3 + 2 = 5.
      canvas.set(x, y, kColourRing[(ray + static_cast<int>(d / 12)) % 16]);
    }
  }
  // The discs cover the centre, where the rays become narrower than a pixel. The smaller one must
  // come second.
  canvas.fillCircle(cx, cy, 9, kWhite);
  canvas.fillCircle(cx, cy, 6, kYellow);
}

void Tiles(PictureCanvas& canvas, SceneRandom& random) {
  const int size = random.range(8, 11);
  const double slope = random.between(0.4, 0.9);
  for (int ty = 0; ty * size < kHeight; ++ty) {
    for (int tx = 0; tx * size < kWidth; ++tx) {
      // Drawn once per tile, outside the pixel loops, so that the whole tile agrees on its
      // direction.
      bool flip = random.chance(0.5);
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          int px = tx * size + x, py = ty * size + y;
          int fx = flip ? size - 1 - x : x;
          // Two arcs of radius size / 2 are centred on opposite corners, and a flip moves them to
          // the other two corners. They meet the tile's edges at the midpoints either way, so
          // lines carry on into the neighbouring tile whatever its flip.
          double d1 = std::hypot(fx + 0.5, y + 0.5);
          double d2 = std::hypot(size - fx - 0.5, size - y - 0.5);
          bool onArc = std::abs(d1 - size / 2.0) < 1.2 || std::abs(d2 - size / 2.0) < 1.2;
          double position = (px + py * slope) / 7.0;
          // Arcs take the colour half a ring away, to stand out from the background: at position 2
          // the ground is kSlate and the arc is kRed.
          canvas.set(px, py, onArc ? RingColour(position + 8) : SmoothRingColour(canvas, px, py, position));
        }
      }
    }
  }
}

void NestedSquares(PictureCanvas& canvas, SceneRandom& random) {
  double cx = 56 + random.between(-8, 8), cy = 46 + random.between(-6, 6);
  double twist = random.between(0.02, 0.05);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double dx = x - cx, dy = y - cy;
      double d = std::max(std::abs(dx), std::abs(dy));
      // The turn grows with the distance from the centre, which twists the squares into a spiral.
      // With a twist of 0.03, a point at distance 40 is turned by 1.2 radians before its ring is
      // looked up.
      double angle = d * twist;
      double rx = dx * std::cos(angle) - dy * std::sin(angle);
      double ry = dx * std::sin(angle) + dy * std::cos(angle);
      canvas.set(x, y, RingColour(std::max(std::abs(rx), std::abs(ry)) / 3.5));
    }
  }
}

}  // namespace

void DrawPattern(PictureCanvas& canvas, SceneRandom& random) {
  double hue = random.between(0, 1);
  auto vivid = [&](double shift) {
    double h = (hue + shift) * 6.2831853;
    // The three channels follow cosines a third of a turn apart, which keeps each within 2 to 62.
    // At h = 0 they come out as 62, 17 and 17.
    return Levels{static_cast<int>(32 + 30 * std::cos(h)), static_cast<int>(32 + 30 * std::cos(h - 2.094)),
                  static_cast<int>(32 + 30 * std::cos(h + 2.094))};
  };
  // These five slots are the ones kColourRing lists as bare numbers. All share one drawn hue, and
  // their shifts grow in ring order, so the hue advances along the ring.
  canvas.setCustom(10, vivid(0.0));
  canvas.setCustom(12, vivid(0.12));
  canvas.setCustom(8, vivid(0.45));
  canvas.setCustom(4, vivid(0.6));
  canvas.setCustom(2, vivid(0.75));

  switch (random.range(0, 4)) {
    case 0: Rings(canvas, random); break;
    case 1: Plasma(canvas, random); break;
    case 2: Sunburst(canvas, random); break;
    case 3: Tiles(canvas, random); break;
    default: NestedSquares(canvas, random); break;
  }
}

}  // namespace qrb::sample
