/*
 * Reads numbered callouts from a text file and paints them into a figure that has already been
 * enlarged. ReadCallouts only parses and checks; DrawCallouts then goes over the checked list
 * three times, once for each layer. FrameOf and CentreOf turn the shot's pixels into figure pixels
 * through the Placement, and the drawing helpers below them work in figure pixels alone. Line
 * thickness, badge radius and digit size are therefore the same at every enlargement.
 */
#include "callouts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace doc_figure {

namespace {

constexpr Rgb kMarkColour{255, 208, 0};
constexpr Rgb kInkColour{0, 0, 0};
constexpr int64_t kLineThickness = 2;
constexpr int64_t kBadgeRadius = 10;
constexpr int64_t kDigitPixel = 2;  // every pixel of a digit glyph is 2 x 2
constexpr int kDigitWidth = 3;
constexpr int kDigitHeight = 5;

// Digits 0 to 9, 3 x 5 pixels, one row a string.
constexpr std::array<std::array<const char*, kDigitHeight>, 10> kDigits{{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
    {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
}};

// A rectangle of the figure, in figure pixels, corners included.
struct Box {
  int64_t x0, y0, x1, y1;
};

void FillBox(RgbImage& image, Box box, Rgb colour) {
  for (int64_t y = box.y0; y <= box.y1; ++y) {
    for (int64_t x = box.x0; x <= box.x1; ++x) image.Set(x, y, colour);
  }
}

// The frame lies just outside the control, so that the control shows whole.
Box FrameOf(const Placement& at, const Callout& c) {
  // Widening to 64 bits before the sum keeps large coordinates from overflowing. With origin 10,
  // left 5, right 7 and factor 2 the control covers columns 30 to 35, and the frame runs from 28
  // to 37: two columns on either side. The + 1 takes in the whole enlarged block of the last
  // pixel.
  const int64_t f = at.factor;
  return {(int64_t{at.originX} + c.left) * f - kLineThickness,
          (int64_t{at.originY} + c.top) * f - kLineThickness,
          (int64_t{at.originX} + c.right + 1) * f + kLineThickness - 1,
          (int64_t{at.originY} + c.bottom + 1) * f + kLineThickness - 1};
}

void DrawFrame(RgbImage& image, Box frame) {
  // Boxes include their corners, so a side two pixels thick reaches only one pixel past its first.
  const int64_t t = kLineThickness - 1;
  FillBox(image, {frame.x0, frame.y0, frame.x1, frame.y0 + t}, kMarkColour);
  FillBox(image, {frame.x0, frame.y1 - t, frame.x1, frame.y1}, kMarkColour);
  FillBox(image, {frame.x0, frame.y0, frame.x0 + t, frame.y1}, kMarkColour);
  FillBox(image, {frame.x1 - t, frame.y0, frame.x1, frame.y1}, kMarkColour);
}

// A straight line of square dots, as many as the longer distance.
void DrawLine(RgbImage& image, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  // Stepping along the longer distance leaves no gaps: from (0, 0) to (10, 4) there are 10 steps,
  // and step 5 lands on (5, 2). Equal ends give 0 steps and a single dot, hence the guard against
  // dividing by zero.
  const int64_t steps = std::max(std::llabs(x1 - x0), std::llabs(y1 - y0));
  for (int64_t i = 0; i <= steps; ++i) {
    const int64_t x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
    const int64_t y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
    FillBox(image, {x, y, x + kLineThickness - 1, y + kLineThickness - 1}, kMarkColour);
  }
}

void DrawDigit(RgbImage& image, int64_t left, int64_t top, int digit) {
  for (int row = 0; row < kDigitHeight; ++row) {
    for (int column = 0; column < kDigitWidth; ++column) {
      if (kDigits[digit][row][column] != '#') continue;
      const int64_t x = left + column * kDigitPixel;
      const int64_t y = top + row * kDigitPixel;
      FillBox(image, {x, y, x + kDigitPixel - 1, y + kDigitPixel - 1}, kInkColour);
    }
  }
}

void DrawBadge(RgbImage& image, int64_t cx, int64_t cy, int32_t number) {
  for (int64_t dy = -kBadgeRadius; dy <= kBadgeRadius; ++dy) {
    for (int64_t dx = -kBadgeRadius; dx <= kBadgeRadius; ++dx) {
      // Squared distances avoid a root: up to 100 is inside the badge, and above 81 belongs to the
      // dark ring, so (0, 9) is filled and (6, 8) is ring.
      const int64_t distance = dx * dx + dy * dy;
      if (distance > kBadgeRadius * kBadgeRadius) continue;
      const bool ring = distance > (kBadgeRadius - 1) * (kBadgeRadius - 1);
      image.Set(cx + dx, cy + dy, ring ? kInkColour : kMarkColour);
    }
  }
  const std::string text = std::to_string(number);
  const int64_t advance = (kDigitWidth + 1) * kDigitPixel;
  // The gap after the last digit does not count, or the number would sit left of centre. "12" is 2
  // * 8 - 2 = 14 wide and starts 7 left of the centre.
  const int64_t textWidth = static_cast<int64_t>(text.size()) * advance - kDigitPixel;
  int64_t left = cx - textWidth / 2;
  const int64_t top = cy - kDigitHeight * kDigitPixel / 2;
  for (char c : text) {
    // The glyph table is indexed without a check, so the number must not be negative; a minus sign
    // has no glyph. ReadCallouts ensures this.
    DrawDigit(image, left, top, c - '0');
    left += advance;
  }
}

struct BadgeCentre {
  int64_t x, y;
};

BadgeCentre CentreOf(const Placement& at, const Callout& c) {
  // Half a factor moves from the block's corner to its middle: badge x 5 at origin 0 and factor 3
  // gives 16, the middle of 15 to 17.
  return {(int64_t{at.originX} + c.badgeX) * at.factor + at.factor / 2,
          (int64_t{at.originY} + c.badgeY) * at.factor + at.factor / 2};
}

}  // namespace

std::string ReadCallouts(const std::string& path, std::vector<Callout>& callouts) {
  std::ifstream in(path);
  if (!in) return path + ": cannot be read";
  std::string line;
  // Skipped lines count too, so that the number in a message matches the line in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    Callout c;
    std::string rest;
    // Reading one more word must fail, which rejects extra fields but allows trailing blanks.
    // Equal left and right are valid: a control one pixel wide.
    if (!(fields >> c.number >> c.left >> c.top >> c.right >> c.bottom >> c.badgeX >> c.badgeY) ||
        (fields >> rest) || c.number < 0 || c.number > 99 || c.right < c.left ||
        c.bottom < c.top) {
      return path + ": line " + std::to_string(number) +
             ": want number (0 to 99), left, top, right, bottom, badge x, badge y";
    }
    // Appended without clearing, so after an error the vector still holds the callouts of the
    // earlier lines.
    callouts.push_back(c);
  }
  return "";
}

void DrawCallouts(RgbImage& figure, const Placement& placement,
                  const std::vector<Callout>& callouts) {
  for (const Callout& c : callouts) DrawFrame(figure, FrameOf(placement, c));
  for (const Callout& c : callouts) {
    // From the badge to the nearest point of the frame.
    const Box frame = FrameOf(placement, c);
    const BadgeCentre badge = CentreOf(placement, c);
    // Clamping each axis gives the nearest point; a badge centred inside the frame gets a line of
    // one dot, which the badge then covers.
    DrawLine(figure, badge.x, badge.y, std::clamp(badge.x, frame.x0, frame.x1),
             std::clamp(badge.y, frame.y0, frame.y1));
  }
  for (const Callout& c : callouts) {
    const BadgeCentre badge = CentreOf(placement, c);
    DrawBadge(figure, badge.x, badge.y, c.number);
  }
}

}  // namespace doc_figure
