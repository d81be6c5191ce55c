#include "platform/pc/standard_colours.h"

namespace platform::detail {

namespace {

struct ColourLevels {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// The 16 PC colours, built from the levels 0, 21, 42 and 63.
constexpr std::array<ColourLevels, 16> kPcColours{{
    {0, 0, 0},     // black
    {0, 0, 42},    // blue
    {0, 42, 0},    // green
    {0, 42, 42},   // cyan
    {42, 0, 0},    // red
    {42, 0, 42},   // magenta
    {42, 21, 0},   // brown
    {42, 42, 42},  // light grey
    {21, 21, 21},  // dark grey
    {21, 21, 63},  // light blue
    {21, 63, 21},  // light green
    {21, 63, 63},  // light cyan
    {63, 21, 21},  // light red
    {63, 21, 63},  // light magenta
    {63, 63, 21},  // yellow
    {63, 63, 63},  // white
}};

constexpr uint8_t kGreyFirst = 16;
constexpr uint8_t kCubeFirst = 32;
constexpr uint8_t kCubeSide = 6;
constexpr uint16_t kCubeEnd = kCubeFirst + kCubeSide * kCubeSide * kCubeSide;  // 248

// Step s of n + 1 evenly spaced levels from 0 to 63, rounded.
constexpr uint8_t Step(uint16_t s, uint16_t n) {
  return static_cast<uint8_t>((s * 63u + n / 2) / n);
}

// Beyond the PC colours the table is ours, since nothing relies on it:
//   16 to 31:  a grey ramp, level (i - 16) * 63 / 15 rounded, black to white;
//   32 to 247: a 6 x 6 x 6 colour cube, k = i - 32, red k / 36, green
//              (k / 6) mod 6, blue k mod 6, each step s the level s * 63 / 5
//              rounded (0, 13, 25, 38, 50, 63);
//   248 to 255: black.
ColourLevels StandardColour(uint8_t index) {
  if (index < kGreyFirst) return kPcColours[index];
  if (index < kCubeFirst) {
    const uint8_t level = Step(index - kGreyFirst, 15);
    return {level, level, level};
  }
  if (index < kCubeEnd) {
    const uint16_t k = index - kCubeFirst;
    return {Step(k / (kCubeSide * kCubeSide), 5), Step(k / kCubeSide % kCubeSide, 5),
            Step(k % kCubeSide, 5)};
  }
  return {0, 0, 0};
}

}  // namespace

ColourTable StandardColourTable() {
  ColourTable table{};
  for (uint16_t i = 0; i < kColourTableBytes / 3; ++i) {
    const ColourLevels c = StandardColour(static_cast<uint8_t>(i));
    table[i * 3] = c.red;
    table[i * 3 + 1] = c.green;
    table[i * 3 + 2] = c.blue;
  }
  return table;
}

}  // namespace platform::detail
