// The window draws the frame again whenever the window system needs it
// drawn, even though the program's frame has not changed since: after a
// window of the same size and place covered it and went, the frame shows
// again where it was covered, and after a resize it fills the new size.
// The editor's screen stands still all the while.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/program_paths.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Points of the editor's canvas, where its striped picture differs from the
// viewer's credits screen; the viewer's window, of the same size and place,
// covers them all.
const std::vector<FramePoint> kCovered = {{80, 100}, {200, 50}, {240, 20}, {100, 150}};

class WindowRepaint : public e2e::RealWindowTest {};

TEST_F(WindowRepaint, ResizedOrUncoveredWindowShowsTheUnchangedFrameAgain) {
  if (e2e::FindOnPath("import").empty()) GTEST_SKIP() << "import (imagemagick) is not on PATH";
  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", {e2e::StripedRecord(7)}));
  const fs::path& directory = windowed_;
  const std::optional<WindowGeometry> first = geometry_;
  VirtualDisplay& display = *display_;
  const std::string& window = window_;
  ChildProcess& editor = *program_;
  WindowUser& user = *user_;
  // The real pointer away from both windows, so that no window's coming or
  // going moves it on or off the editor's frame, which would change it. The
  // frame's cursor goes to the nearest edge, (0, 100), away from every
  // point looked at.
  ASSERT_TRUE(display.Xdotool({"mousemove", "--sync", "2", "384"}).has_value());
  const e2e::Shot frame = user.TakeShot();
  ASSERT_EQ(frame.size(), 320u * 200u);
  ASSERT_TRUE(FrameFills(display, *first, frame));

  // The viewer's window opens over the editor's and goes again.
  {
    ChildProcess viewer(e2e::WindowLaunch(QRB_KABOOMER_PATH, display, directory,
                                          scratch_.Root() / "viewer-errors.txt"));
    ASSERT_FALSE(display.WaitForWindow("Kaboomer", 15s).empty()) << "no Kaboomer window";
    EXPECT_TRUE(e2e::WaitUntil([&] { return !FrameShows(display, *first, frame, kCovered, 0s); },
                               5s))
        << "the viewer's window does not cover the editor's";
  }
  EXPECT_TRUE(FrameShows(display, *first, frame, kCovered, 3s)) << "after the window was uncovered";

  // The keyboard's focus went with the viewer's window.
  ASSERT_TRUE(display.Xdotool({"windowfocus", window}).has_value());

  ASSERT_TRUE(display.Xdotool({"windowsize", "--sync", window, "800", "600"}).has_value());
  std::optional<WindowGeometry> resized;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        resized = display.Geometry(window);
        return resized && resized->width == 800 && resized->height == 600;
      },
      5s));
  EXPECT_TRUE(FrameFills(display, *resized, frame)) << "after the resize";

  ASSERT_TRUE(user.Press("Q"));
  EXPECT_EQ(editor.WaitForExit(10s), 0);
}

}  // namespace
}  // namespace e2e
