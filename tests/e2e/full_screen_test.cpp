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
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/program_paths.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

class WindowFullScreen : public e2e::RealWindowTest {};

TEST_F(WindowFullScreen, AltEnterWithoutAWindowManagerCoversTheScreenAndComesBack) {
  if (e2e::FindOnPath("import").empty()) GTEST_SKIP() << "import (imagemagick) is not on PATH";
  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", {e2e::StripedRecord(7)}));
  const std::optional<WindowGeometry> windowed = geometry_;
  ASSERT_EQ(windowed->width, 640);
  VirtualDisplay& display = *display_;
  const std::string& window = window_;
  ChildProcess& editor = *program_;
  WindowUser& user = *user_;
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
}  // namespace e2e
