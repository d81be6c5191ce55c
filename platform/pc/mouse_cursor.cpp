#include "platform/pc/mouse_cursor.h"

#include <array>
#include <string_view>

#include "platform/pc/display.h"

namespace platform::detail {

namespace {

constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kFace = 0xFFFFFFFF;

// A classic pointer, white inside a black outline, tip at the top left.
// 'B' outline, 'W' face, '.' the frame shows through.
constexpr std::array<std::string_view, 17> kArrow{
    "B...........",
    "BB..........",
    "BWB.........",
    "BWWB........",
    "BWWWB.......",
    "BWWWWB......",
    "BWWWWWB.....",
    "BWWWWWWB....",
    "BWWWWWWWB...",
    "BWWWWWWWWB..",
    "BWWWWWBBBBB.",
    "BWWBWWB.....",
    "BWB.BWWB....",
    "BB..BWWB....",
    "B....BWWB...",
    ".....BWWB...",
    "......BB....",
};

}  // namespace

void CompositeCursor(uint32_t* pixels, uint16_t column, uint16_t row) {
  for (uint32_t dy = 0; dy < kArrow.size(); ++dy) {
    const uint32_t y = row + dy;
    if (y >= kFrameHeight) break;
    for (uint32_t dx = 0; dx < kArrow[dy].size(); ++dx) {
      const uint32_t x = column + dx;
      if (x >= kFrameWidth) break;
      const char cell = kArrow[dy][dx];
      if (cell == 'B') pixels[y * kFrameWidth + x] = kOutline;
      if (cell == 'W') pixels[y * kFrameWidth + x] = kFace;
    }
  }
}

}  // namespace platform::detail
