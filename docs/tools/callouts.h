// Numbered callouts on an enlarged shot: a frame round each control, a round
// badge with its number (in the margin, as a rule) and a line between them.
// The text of the guide refers to the numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rgb_image.h"

namespace doc_figure {

// In the shot's own pixels, corners included; a badge may lie outside the
// shot, in the margin.
struct Callout {
  int32_t number = 0;  // 0 to 99
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t badgeX = 0;  // the badge's centre
  int32_t badgeY = 0;
};

// One callout a line: "number left top right bottom badge-x badge-y".
// Blank lines and lines starting with "#" are skipped. Returns "" or the
// first line at fault.
std::string ReadCallouts(const std::string& path, std::vector<Callout>& callouts);

// Where the shot's pixel (0, 0) lies in the figure, in the shot's pixels,
// and how much it was enlarged.
struct Placement {
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t factor = 1;
};

// Frames first, then the lines, then the badges, so that no line crosses a
// badge.
void DrawCallouts(RgbImage& figure, const Placement& placement,
                  const std::vector<Callout>& callouts);

}  // namespace doc_figure
