/*
 * Draws on a small in-memory picture of 4-bit colour indices and turns the result into an image
 * record. The shapes, gradient and label all paint through set, which drops points outside the
 * canvas, so callers may draw partly beyond its edges. Filled ellipses and polygons cover the
 * pixels whose centres lie within them. Custom colour levels are kept beside the pixels, and
 * toRecord combines both with the type.
 */
#include "tools/qrb/sample/picture_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "resource/planar_codec.h"
#include "resource/record_colours.h"
#include "tools/qrb/drawing/small_font_text.h"

namespace qrb::sample {

// Each number from 0 to 15 occurs once in the matrix, which repeats every four pixels both ways.
int BayerThreshold(int x, int y) {
  static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kMatrix[y & 3][x & 3];
}

uint8_t PictureCanvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  return pixels_[static_cast<size_t>(y * kWidth + x)];
}

void PictureCanvas::set(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  // The mask keeps the index within 16 colours: 17 is stored as 1.
  pixels_[static_cast<size_t>(y * kWidth + x)] = colour & 15;
}

void PictureCanvas::fill(uint8_t colour) { pixels_.fill(colour & 15); }

void PictureCanvas::fillRect(int x, int y, int width, int height, uint8_t colour) {
  for (int row = std::max(0, y); row < std::min(kHeight, y + height); ++row) {
    for (int column = std::max(0, x); column < std::min(kWidth, x + width); ++column) {
      set(column, row, colour);
    }
  }
}

void PictureCanvas::fillEllipse(double cx, double cy, double rx, double ry, uint8_t colour) {
  if (rx <= 0 || ry <= 0) return;
  int top = static_cast<int>(std::floor(cy - ry));
  int bottom = static_cast<int>(std::ceil(cy + ry));
  for (int y = std::max(0, top); y <= std::min(kHeight - 1, bottom); ++y) {
    double dy = (y + 0.5 - cy) / ry;
    // The row's centre misses the ellipse, and the square root below would be of a negative
    // number.
    if (dy * dy > 1) continue;
    double half = rx * std::sqrt(1 - dy * dy);
    // Pixel x has its centre at x + 0.5, hence the shift by a half. With cx 10 and half 3 the span
    // is 7 to 12, six pixels.
    int left = static_cast<int>(std::ceil(cx - half - 0.5));
    int right = static_cast<int>(std::floor(cx + half - 0.5));
    for (int x = left; x <= right; ++x) set(x, y, colour);
  }
}

void PictureCanvas::fillPolygon(std::span<const Point> points, uint8_t colour) {
  if (points.size() < 3) return;
  std::vector<double> crossings;
  for (int y = 0; y < kHeight; ++y) {
    double sy = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      // Counts an edge only if its ends fall on different sides of the scan line. This skips
      // horizontal edges, which would divide by zero below, and counts a corner lying on the line
      // consistently, so the crossings come in pairs.
      if ((a.y <= sy) == (b.y <= sy)) continue;
      crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Fills between the first and second crossing, the third and fourth, and so on, so doubly
    // enclosed areas of a self-crossing outline stay unpainted.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      int left = static_cast<int>(std::ceil(crossings[i] - 0.5));
      int right = static_cast<int>(std::floor(crossings[i + 1] - 0.5));
      for (int x = left; x <= right; ++x) set(x, y, colour);
    }
  }
}

void PictureCanvas::line(int x0, int y0, int x1, int y1, uint8_t colour) {
  int dx = std::abs(x1 - x0);
  int dy = -std::abs(y1 - y0);
  int stepX = x0 < x1 ? 1 : -1;
  int stepY = y0 < y1 ? 1 : -1;
  // Bresenham's method, with dy held negative so that one error term serves every direction. From
  // (0,0) to (4,2) it paints (0,0), (1,1), (2,1), (3,2) and (4,2).
  int error = dx + dy;
  while (true) {
    set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    // Both tests use this one value, taken before error changes; a diagonal step passes both.
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

uint8_t PictureCanvas::dither(int x, int y, double t, uint8_t a, uint8_t b) const {
  // The half makes the ends exact: t = 0 gives only a, and t = 1 only b, as 16 > 15.5. At t = 0.5
  // the thresholds 0 to 7 pass, half of the cells.
  return t * 16 > BayerThreshold(x, y) + 0.5 ? b : a;
}

void PictureCanvas::verticalGradient(int y0, int y1, std::span<const uint8_t> colours) {
  if (colours.empty() || y1 < y0) return;
  for (int y = y0; y <= y1; ++y) {
    // The whole part picks a pair of neighbouring colours and the fraction mixes them. With three
    // colours over rows 0 to 10, row 2 gives 0.4: colour 0 with colour 1 in 6 of 16 cells.
    double position = y1 == y0 ? 0 : double(y - y0) / (y1 - y0) * (colours.size() - 1);
    size_t band = std::min(static_cast<size_t>(position), colours.size() - 1);
    size_t next = std::min(band + 1, colours.size() - 1);
    for (int x = 0; x < kWidth; ++x) {
      set(x, y, dither(x, y, position - band, colours[band], colours[next]));
    }
  }
}

void PictureCanvas::setCustom(uint8_t slot, Levels levels) {
  // A slot that is not a custom colour matches no entry and changes nothing.
  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    if (resource::CustomColourSlots[entry] == slot) customs_[entry] = levels;
  }
}

void PictureCanvas::drawNumberLabel(uint16_t n) {
  std::string label = std::to_string(n);
  // The copy in colour 0 goes first, one pixel right and down, so that the one in colour 15 lies
  // on top of its shadow.
  ForEachSmallFontPixel(label, [&](uint32_t x, uint32_t y) {
    set(static_cast<int>(x) + 3, static_cast<int>(y) + 3, 0);
  });
  ForEachSmallFontPixel(label, [&](uint32_t x, uint32_t y) {
    set(static_cast<int>(x) + 2, static_cast<int>(y) + 2, 15);
  });
}

resource::ImageRecord PictureCanvas::toRecord(uint16_t type) const {
  resource::ImageRecord record;
  record.setPictureType(type);
  resource::ImagePixels pixels;
  std::copy(pixels_.begin(), pixels_.end(), pixels.bytes.begin());
  resource::EncodePlanar(pixels, record.planes(), 0);
  // Levels out of range stop at the nearest end, so 70 becomes 63 rather than wrapping to 6.
  auto clamp = [](int level) { return static_cast<uint8_t>(std::clamp(level, 0, 63)); };
  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    record.setCustomColourLevel(entry, resource::ColourWord::Red, clamp(customs_[entry].red));
    record.setCustomColourLevel(entry, resource::ColourWord::Green, clamp(customs_[entry].green));
    record.setCustomColourLevel(entry, resource::ColourWord::Blue, clamp(customs_[entry].blue));
  }
  return record;
}

}  // namespace qrb::sample
