/*
 * Does the whole-number geometry between desktop, window and frame. ChooseFirstWindow places a new
 * window; FitFrame gives the viewport inside an area, and FramePixelAt and DesktopPointerShown
 * take such a rectangle to judge a position. No state is kept, so a caller has to compute the
 * viewport anew when the area changes. Products are taken in 64 bits, so large sizes do not
 * overflow before the result is narrowed.
 */
#include "platform/screen/window_viewport.h"

#include <algorithm>

#include "platform/pc/display.h"

namespace platform::detail {

namespace {

// The index of the cell of a span cut into cells equal parts that holds
// offset, clamped to the span.
uint16_t CellAt(int64_t offset, int32_t span, int32_t cells) {
  // An empty span ends here, before it could become a zero divisor below.
  if (span <= 0 || offset <= 0) return 0;
  if (offset >= span) return static_cast<uint16_t>(cells - 1);
  // With offset below span the result stays below cells: offset 639 in a span of 640 with 320
  // cells gives 319.
  return static_cast<uint16_t>(offset * cells / span);
}

}  // namespace

FirstWindow ChooseFirstWindow(uint16_t requested, const ViewRect& usable,
                              const WindowBorders& borders) {
  const int64_t acrossBorders = static_cast<int64_t>(borders.left) + borders.right;
  const int64_t upDownBorders = static_cast<int64_t>(borders.top) + borders.bottom;
  uint16_t scale = requested;
  if (scale == 0) {
    const int64_t fitting = std::min((usable.width - acrossBorders) / kShownWidth,
                                     (usable.height - upDownBorders) / kShownHeight);
    // An area smaller than the picture gives 0 or less, raised to 1 here. A 1920 x 1080 area with
    // a top border of 30 gives min(6, 4), so scale 4.
    scale = static_cast<uint16_t>(std::clamp<int64_t>(fitting, 1, UINT16_MAX));
  }
  const int64_t outerWidth = static_cast<int64_t>(kShownWidth) * scale + acrossBorders;
  const int64_t outerHeight = static_cast<int64_t>(kShownHeight) * scale + upDownBorders;
  // For a window larger than the area the difference is negative; taking 0 instead pins it to the
  // area's left or top edge.
  const int64_t left = usable.x + std::max<int64_t>(0, (usable.width - outerWidth) / 2);
  const int64_t top = usable.y + std::max<int64_t>(0, (usable.height - outerHeight) / 2);
  return FirstWindow{scale, static_cast<int32_t>(left + borders.left),
                     static_cast<int32_t>(top + borders.top)};
}

ViewRect FitFrame(int32_t areaWidth, int32_t areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return ViewRect{0, 0, 0, 0};
  const int64_t widthFromHeight = static_cast<int64_t>(areaHeight) * kShownWidth / kShownHeight;
  // The tighter side decides: 1000 x 600 allows a width of 800, so the height is 600 and 100
  // pixels stay free on each side.
  const int32_t width = static_cast<int32_t>(std::min<int64_t>(areaWidth, widthFromHeight));
  const int32_t height =
      static_cast<int32_t>(static_cast<int64_t>(width) * kShownHeight / kShownWidth);
  return ViewRect{(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

FramePixel FramePixelAt(const ViewRect& viewport, int32_t x, int32_t y) {
  return FramePixel{CellAt(static_cast<int64_t>(x) - viewport.x, viewport.width, kFrameWidth),
                    CellAt(static_cast<int64_t>(y) - viewport.y, viewport.height, kFrameHeight)};
}

bool DesktopPointerShown(const ViewRect& viewport, int32_t x, int32_t y) {
  const int64_t column = static_cast<int64_t>(x) - viewport.x;
  const int64_t row = static_cast<int64_t>(y) - viewport.y;
  // The right and bottom edges are exclusive: at column == width the pointer shows, although
  // FramePixelAt still answers with the last column.
  const bool overFrame =
      column >= 0 && column < viewport.width && row >= 0 && row < viewport.height;
  return !overFrame;
}

}  // namespace platform::detail
