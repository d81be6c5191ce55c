// Alt+Enter in a real X window on a display with no window manager, where
// nobody but the program sizes its window: full screen must cover the
// whole screen with the whole frame, and the way back must give the window
// its size and place again, with the whole frame in it.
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
using e2e::ScratchDirectory;
using e2e::VirtualDisplay;
using e2e::WindowGeometry;
using e2e::WindowUser;

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

TEST(WindowFullScreen, AltEnterWithoutAWindowManagerCoversTheScreenAndComesBack) {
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
  const std::optional<WindowGeometry> windowed = display.Geometry(window);
  ASSERT_TRUE(windowed.has_value());
  ASSERT_EQ(windowed->width, 640);
  WindowUser user(display, window, *windowed, directory, errors);
  ASSERT_TRUE(display.Xdotool({"windowfocus", window}).has_value());
  const e2e::Shot frame = user.TakeShot();
  ASSERT_EQ(frame.size(), 320u * 200u);

  const WindowGeometry screen{kScreenWidth, kScreenHeight, 0, 0};
  ASSERT_TRUE(user.Press("alt+Return"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return display.Geometry(window) == screen; }, 5s))
      << "the window does not cover the screen";
  EXPECT_TRUE(FrameFills(display, screen, frame));

  ASSERT_TRUE(user.Press("alt+Return"));
  EXPECT_TRUE(e2e::WaitUntil([&] { return display.Geometry(window) == windowed; }, 5s))
      << "the window did not get its size and place back";
  EXPECT_TRUE(FrameFills(display, *windowed, frame));

  ASSERT_TRUE(user.Press("Q"));
  EXPECT_EQ(editor.WaitForExit(10s), 0);
}

}  // namespace
