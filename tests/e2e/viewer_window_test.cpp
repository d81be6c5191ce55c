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
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/program_paths.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pictures 0 to 50; record 50 is also the explosion's sprite.
std::vector<resource::ImageRecord> ShowFixture() {
  std::vector<resource::ImageRecord> records;
  for (uint16_t n = 0; n <= 50; ++n) records.push_back(e2e::StripedRecord(n));
  return records;
}

class ViewerWindow : public e2e::RealWindowTest {};

TEST_F(ViewerWindow, ShowsTheCreditsInAnF12ShotAndARealKeyEndsTheShow) {
  const fs::path headless = scratch_.Sub("headless");
  e2e::WriteResourceFile(headless / "Resource.QRB", ShowFixture());

  // The credits screen stays 241 retraces unless a key ends it.
  ASSERT_EQ(e2e::RunHeadless(QRB_KABOOMER_PATH, headless,
                             "wait 30\nshot credits.png\nkey Space\n"
                             "wait 100\nkey Space\nwait 100\nkey Space\n"),
            0)
      << e2e::ReadText(headless / "errors.txt");
  const e2e::Shot credits = e2e::ReadShot(headless / "credits.png");

  ASSERT_NO_FATAL_FAILURE(
      OpenWindow(QRB_KABOOMER_PATH, "Kaboomer", ShowFixture(), "Resource.QRB"));
  VirtualDisplay& display = *display_;
  const std::string& window = window_;
  const fs::path& errors = errors_;
  ChildProcess& viewer = *program_;
  WindowUser& user = *user_;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] { return display.WindowName(window) == std::string("Kaboomer - picture 0"); }, 5s))
      << "the title is not the viewer's: " << display.WindowName(window).value_or("");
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
}  // namespace e2e
