#include "platform/screen/window_viewport.h"

#include <gtest/gtest.h>

namespace {

using platform::detail::ChooseFirstWindow;
using platform::detail::DesktopPointerShown;
using platform::detail::FirstWindow;
using platform::detail::FitFrame;
using platform::detail::FramePixel;
using platform::detail::FramePixelAt;
using platform::detail::ViewRect;
using platform::detail::WindowBorders;

struct FirstWindowCase {
  const char* what;
  uint16_t requested;
  ViewRect usable;
  WindowBorders borders;
  FirstWindow window;
};

TEST(WindowViewport, FirstWindowIsTheLargestWholeScaleThatFitsWithItsBordersCentred) {
  const WindowBorders none{};
  const WindowBorders titleBar{20, 0, 0, 0};
  const WindowBorders framed{28, 2, 2, 2};
  const FirstWindowCase cases[] = {
      {"1280 x 960; 5 would be 1200 tall", 0, {0, 0, 1920, 1080}, none, {4, 320, 60}},
      {"1600 x 1200 just fits", 0, {0, 0, 1920, 1200}, none, {5, 160, 0}},
      {"one row short", 0, {0, 0, 1920, 1199}, none, {4, 320, 119}},
      {"2880 x 2160", 0, {0, 0, 3840, 2160}, none, {9, 480, 0}},
      {"the width decides", 0, {0, 0, 640, 1080}, none, {2, 0, 300}},
      {"smaller than the frame: still 1, at the corner", 0, {0, 0, 300, 200}, none, {1, 0, 0}},
      {"no desktop known", 0, {0, 0, 0, 0}, none, {1, 0, 0}},
      // 1600 x 1200 with a 20-pixel title bar would reach 20 pixels past
      // the screen.
      {"a title bar on a 1600 x 1200 screen", 0, {0, 0, 1600, 1200}, titleBar, {4, 160, 130}},
      {"a title bar that still fits", 0, {0, 0, 1600, 1220}, titleBar, {5, 0, 20}},
      {"a panel at the top and a frame", 0, {0, 32, 1600, 1168}, framed, {4, 160, 149}},
      {"the frame's sides decide", 0, {0, 0, 1283, 1080}, framed, {3, 161, 193}},
      {"a second screen to the right", 0, {1920, 0, 1920, 1080}, titleBar, {4, 2240, 70}},
      {"borders larger than the desktop", 0, {0, 0, 200, 100}, framed, {1, 2, 28}},
      {"as asked", 3, {0, 0, 1920, 1080}, titleBar, {3, 480, 190}},
      {"asked for more than fits: at the corner", 7, {0, 30, 1920, 1050}, titleBar, {7, 0, 50}},
      {"asked for 1 with no desktop", 1, {0, 0, 0, 0}, none, {1, 0, 0}},
  };
  for (const FirstWindowCase& c : cases) {
    EXPECT_EQ(ChooseFirstWindow(c.requested, c.usable, c.borders), c.window) << c.what;
  }
}

struct FitCase {
  int32_t width;
  int32_t height;
  ViewRect view;
};

TEST(WindowViewport, FrameFillsTheLargestCentredFourByThreeRectangle) {
  const FitCase cases[] = {
      {320, 240, {0, 0, 320, 240}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},  // borders left and right
      {1280, 1280, {0, 160, 1280, 960}},   // borders above and below
      {641, 481, {0, 0, 641, 480}},        // odd sizes round down
      {643, 480, {1, 0, 640, 480}},
      {1, 1, {0, 0, 1, 0}},
      {0, 480, {0, 0, 0, 0}},
      {640, 0, {0, 0, 0, 0}},
      {-5, 480, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitFrame(c.width, c.height), c.view) << c.width << " x " << c.height;
  }
}

struct PointerCase {
  ViewRect view;
  int32_t x;
  int32_t y;
  FramePixel pixel;
};

TEST(WindowViewport, PointerMapsBackToTheFramePixelAndIsClampedToTheFrame) {
  const ViewRect one{0, 0, 320, 240};
  const ViewRect wide{240, 0, 1440, 1080};  // 4.5 window pixels a column, 5.4 a row
  const PointerCase cases[] = {
      {one, 0, 0, {0, 0}},
      {one, 319, 239, {319, 199}},
      {one, 160, 6, {160, 5}},  // six rows of 1.2: row 5 ends at 6
      {one, 160, 5, {160, 4}},
      {wide, 240, 0, {0, 0}},
      {wide, 244, 5, {0, 0}},  // still inside the first pixel
      {wide, 245, 6, {1, 1}},
      {wide, 1679, 1079, {319, 199}},
      {wide, 960, 540, {160, 100}},
      {wide, 100, 500, {0, 92}},      // in the left border
      {wide, 1800, 500, {319, 92}},   // in the right border
      {wide, 500, -40, {57, 0}},      // above the window (pointer captured)
      {wide, 500, 5000, {57, 199}},   // below it
      {wide, INT32_MIN, INT32_MAX, {0, 199}},
      {ViewRect{0, 0, 0, 0}, 10, 10, {0, 0}},  // a window with no room
  };
  for (const PointerCase& c : cases) {
    EXPECT_EQ(FramePixelAt(c.view, c.x, c.y), c.pixel) << "at " << c.x << ", " << c.y;
  }
}

struct DesktopPointerCase {
  ViewRect view;
  int32_t x;
  int32_t y;
  bool shown;
};

// Over the frame the program draws its own cursor; over the black borders,
// and outside the window, the desktop's pointer shows.
TEST(WindowViewport, DesktopPointerShowsOverTheBordersOnly) {
  const ViewRect pillar{240, 0, 1440, 1080};  // 1920 x 1080: borders left and right
  const ViewRect letter{0, 160, 1280, 960};   // 1280 x 1280: borders above and below
  const DesktopPointerCase cases[] = {
      {pillar, 240, 0, false},  // the frame's first pixel
      {pillar, 239, 0, true},   // the left border's last column
      {pillar, 1679, 1079, false},
      {pillar, 1680, 1079, true},  // the right border
      {pillar, 960, 540, false},
      {pillar, 10, 540, true},
      {letter, 640, 159, true},  // the border above
      {letter, 640, 160, false},
      {letter, 640, 1119, false},
      {letter, 640, 1120, true},  // the border below
      {ViewRect{0, 0, 640, 480}, 0, 0, false},  // a 4:3 window has no border
      {ViewRect{0, 0, 640, 480}, 639, 479, false},
      {ViewRect{0, 0, 640, 480}, -1, 100, true},  // outside the window
      {ViewRect{0, 0, 640, 480}, 100, 480, true},
      {pillar, INT32_MIN, INT32_MAX, true},
      {ViewRect{0, 0, 0, 0}, 0, 0, true},  // no room for the frame
  };
  for (const DesktopPointerCase& c : cases) {
    EXPECT_EQ(DesktopPointerShown(c.view, c.x, c.y), c.shown)
        << "at " << c.x << ", " << c.y << " in " << c.view.x << ", " << c.view.y << ", "
        << c.view.width << " x " << c.view.height;
  }
}

}  // namespace
