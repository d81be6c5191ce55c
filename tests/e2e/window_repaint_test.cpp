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
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::ChildProcess;
using e2e::FrameFills;
using e2e::FramePoint;
using e2e::FrameShows;
using e2e::ScratchDirectory;
using e2e::VirtualDisplay;
using e2e::WindowGeometry;
using e2e::WindowUser;

// Points of the editor's canvas, where its striped picture differs from the
// viewer's credits screen; the viewer's window, of the same size and place,
// covers them all.
const std::vector<FramePoint> kCovered = {{80, 100}, {200, 50}, {240, 20}, {100, 150}};

TEST(WindowRepaint, ResizedOrUncoveredWindowShowsTheUnchangedFrameAgain) {
  const std::string noWindow = e2e::NoRealWindowReason();
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;
  if (e2e::FindOnPath("import").empty()) GTEST_SKIP() << "import (imagemagick) is not on PATH";

  const ScratchDirectory scratch;
  const fs::path directory = scratch.Sub("window");
  e2e::WriteRecords(directory / "Resource.qrb", {e2e::StripedRecord(7)});
  VirtualDisplay display(scratch.Root());
  ASSERT_FALSE(display.Failed()) << "Xvfb did not start: "
                                 << e2e::ReadText(scratch.Root() / "xvfb.log");
  const fs::path errors = scratch.Root() / "editor-errors.txt";
  ChildProcess editor(e2e::WindowLaunch(QRB_EDITQRB_PATH, display, directory, errors));
  const std::string window = display.WaitForWindow("EditQRB", 15s);
  ASSERT_FALSE(window.empty()) << "no EditQRB window: " << e2e::ReadText(errors);
  const std::optional<WindowGeometry> first = display.Geometry(window);
  ASSERT_TRUE(first.has_value());
  WindowUser user(display, window, *first, directory, errors);
  ASSERT_TRUE(display.Xdotool({"windowfocus", window}).has_value());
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
                                          scratch.Root() / "viewer-errors.txt"));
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
