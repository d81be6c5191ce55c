// The viewer in a real X window on a private virtual display: F12 takes a
// picture of the credits screen it shows first, which must be exactly the
// headless one, and a key typed on the real keyboard ends the show, which
// would otherwise go through 51 pictures and their explosions.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/virtual_display.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::ChildProcess;
using e2e::ScratchDirectory;
using e2e::VirtualDisplay;
using e2e::WindowUser;

// Pictures 0 to 50; record 50 is also the explosion's sprite.
std::vector<resource::ImageRecord> ShowFixture() {
  std::vector<resource::ImageRecord> records;
  for (uint16_t n = 0; n <= 50; ++n) records.push_back(e2e::StripedRecord(n));
  return records;
}

TEST(ViewerWindow, ShowsTheCreditsInAnF12ShotAndARealKeyEndsTheShow) {
  const std::string noWindow = e2e::NoRealWindowReason();
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;

  const ScratchDirectory scratch;
  const fs::path headless = scratch.Sub("headless");
  const fs::path windowed = scratch.Sub("window");
  e2e::WriteRecords(headless / "Resource.QRB", ShowFixture());
  e2e::WriteRecords(windowed / "Resource.QRB", ShowFixture());

  // The credits screen stays 241 retraces unless a key ends it.
  ASSERT_EQ(e2e::RunHeadless(QRB_KABOOMER_PATH, headless,
                             "wait 30\nshot credits.png\nkey Space\n"
                             "wait 100\nkey Space\nwait 100\nkey Space\n"),
            0)
      << e2e::ReadText(headless / "errors.txt");
  const e2e::Shot credits = e2e::ReadShot(headless / "credits.png");

  VirtualDisplay display(scratch.Root());
  ASSERT_FALSE(display.Failed()) << "Xvfb did not start: "
                                 << e2e::ReadText(scratch.Root() / "xvfb.log");
  const fs::path errors = scratch.Root() / "viewer-errors.txt";
  ChildProcess viewer(e2e::WindowLaunch(QRB_KABOOMER_PATH, display, windowed, errors));
  const std::string window = display.WaitForWindow("Kaboomer", 15s);
  ASSERT_FALSE(window.empty()) << "no Kaboomer window: " << e2e::ReadText(errors);
  EXPECT_EQ(display.WindowName(window), "Kaboomer - picture 0");
  const auto geometry = display.Geometry(window);
  ASSERT_TRUE(geometry.has_value());
  ASSERT_TRUE(display.Xdotool({"windowfocus", window}).has_value());

  WindowUser user(display, window, *geometry, windowed, errors);
  ASSERT_TRUE(user.MoveTo(160, 100));
  EXPECT_TRUE(user.ShotUntilShown(credits, 2s)) << "the window does not show the credits";

  // The first key ends the credits; one seen after the picture's explosion
  // ends the show, and the viewer takes it as its last key.
  std::optional<int> exitCode;
  for (int key = 0; key < 40 && !exitCode; ++key) {
    ASSERT_TRUE(user.Press("space"));
    exitCode = viewer.WaitForExit(250ms);
  }
  EXPECT_EQ(exitCode, 0) << "the keys did not end the show";

  std::string expectedErrors;
  for (int n = 0; n < user.ShotsTaken(); ++n)
    expectedErrors += "F12: wrote " + e2e::ShotName(n) + "\n";
  EXPECT_EQ(e2e::ReadText(errors), expectedErrors);
}

}  // namespace
