#include "editor/painting/painting_state.h"

namespace editor {

bool StrokeActive = false;
int16_t LastX = 0;
int16_t LastY = 0;
int16_t AnchorX = 0;
int16_t AnchorY = 0;
int16_t ClipWidth = 0;
int16_t ClipHeight = 0;
std::array<uint8_t, kClipboardSize> Clipboard{};

bool ClipboardFilled() { return ClipWidth != 0 && ClipHeight != 0; }

bool ClipboardHolds(int16_t width, int16_t height) {
  constexpr int16_t kLargestSide = 255;
  if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) return false;
  return int32_t{width} * (int32_t{height} + 1) <= int32_t{kClipboardSize};
}

void ResetPaintingState() {
  StrokeActive = false;
  LastX = 0;
  LastY = 0;
  AnchorX = 0;
  AnchorY = 0;
  ClipWidth = 0;
  ClipHeight = 0;
  Clipboard.fill(0);
}

}  // namespace editor
