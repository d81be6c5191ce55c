// A sample picture being drawn: 112 x 93 colours 0 to 15 and the five custom
// colours, with the few shapes the scenes are made of. Everything outside the
// picture is clipped away.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "resource/image_pixels.h"
#include "resource/image_record.h"

namespace qrb::sample {

inline constexpr int kWidth = resource::kPictureWidth;
inline constexpr int kHeight = resource::kPictureHeight;

struct Point {
  double x;
  double y;
};

struct Levels {
  int red;
  int green;
  int blue;
};

class PictureCanvas {
 public:
  uint8_t at(int x, int y) const;
  void set(int x, int y, uint8_t colour);
  void fill(uint8_t colour);
  void fillRect(int x, int y, int width, int height, uint8_t colour);
  void fillEllipse(double cx, double cy, double rx, double ry, uint8_t colour);
  void fillCircle(double cx, double cy, double r, uint8_t colour) {
    fillEllipse(cx, cy, r, r, colour);
  }
  // Even-odd fill of the polygon through the points, pixel centres inside.
  void fillPolygon(std::span<const Point> points, uint8_t colour);
  void line(int x0, int y0, int x1, int y1, uint8_t colour);

  // Rows y0 to y1 shade through the colours from first to last, dithered.
  void verticalGradient(int y0, int y1, std::span<const uint8_t> colours);
  // Between two colours at pixel (x, y): t from 0 (all a) to 1 (all b).
  uint8_t dither(int x, int y, double t, uint8_t a, uint8_t b) const;

  // Custom colour of picture colour slot (8, 4, 12, 2 or 10), levels 0 to 63.
  void setCustom(uint8_t slot, Levels levels);

  // The number in the small font, white with a black shadow, in the top
  // left corner.
  void drawNumberLabel(uint16_t n);

  // The record: the pixels encoded, the custom colours and the type.
  resource::ImageRecord toRecord(uint16_t type) const;

 private:
  std::array<uint8_t, resource::kPicturePixels> pixels_{};
  std::array<Levels, resource::kCustomColourCount> customs_{};
};

// The threshold of pixel (x, y) in a 4 x 4 ordered dither, 0 to 15.
int BayerThreshold(int x, int y);

}  // namespace qrb::sample
