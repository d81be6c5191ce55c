// Where the 320 x 200 frame sits in a window: the window's first size, the
// 4:3 rectangle the frame fills and the way back from a window position to
// a frame pixel. The VGA monitor showed its 200 rows as tall as 240 square
// pixels would be, so the frame is shown 320 wide by 240 tall at scale 1.
#pragma once

#include <cstdint>

namespace platform::detail {

inline constexpr int32_t kShownWidth = 320;
inline constexpr int32_t kShownHeight = 240;

// A rectangle in window (or output) pixels.
struct ViewRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;

  bool operator==(const ViewRect&) const = default;
};

struct FramePixel {
  uint16_t column;
  uint16_t row;

  bool operator==(const FramePixel&) const = default;
};

// The window manager's decorations around a window's picture: title bar
// and frame, in pixels; all 0 without decorations or where they are unknown.
struct WindowBorders {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;
};

// Where a new window goes: its whole-number scale and the top left corner
// of its picture (inside the borders) on the desktop.
struct FirstWindow {
  uint16_t scale;
  int32_t x;
  int32_t y;

  bool operator==(const FirstWindow&) const = default;
};

// The first window on a desktop whose usable area (the screen less its
// panels) is given: the scale asked for, or (0) the largest at which the
// 4:3 picture and the borders fit the area, never below 1; centred in the
// area, its top left corner never outside it, so the title bar can be
// reached.
FirstWindow ChooseFirstWindow(uint16_t requested, const ViewRect& usable,
                              const WindowBorders& borders);

// The largest 4:3 rectangle that fits an area, centred; the rest of the
// area is the black border. Empty when the area is.
ViewRect FitFrame(int32_t areaWidth, int32_t areaHeight);

// The frame pixel under a window position, the viewport given in the same
// units; positions outside it land on the nearest edge pixel.
FramePixel FramePixelAt(const ViewRect& viewport, int32_t x, int32_t y);

// Whether the desktop's own pointer shows at a window position. Over the
// frame the program draws its own cursor, so the desktop's is hidden; over
// the black borders there is nothing else to show where the pointer is.
bool DesktopPointerShown(const ViewRect& viewport, int32_t x, int32_t y);

}  // namespace platform::detail
