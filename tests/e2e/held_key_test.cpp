// Keys the window keeps for itself act once a press, however long the key
// is held and however often the display repeats it: F12 held for a second
// and a half writes one shot.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/child_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"

namespace held_key {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::ChildProcess;
using e2e::ScratchDirectory;
using e2e::VirtualDisplay;

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HeldKey, F12HeldDownWritesOneShot) {
  const std::string noWindow = e2e::NoRealWindowReason();
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;

  const ScratchDirectory scratch;
  const fs::path windowed = scratch.Sub("window");
  e2e::WriteRecords(windowed / "Resource.qrb", {e2e::StripedRecord(7)});
  VirtualDisplay display(scratch.Root());
  ASSERT_FALSE(display.Failed()) << "Xvfb did not start: "
                                 << e2e::ReadText(scratch.Root() / "xvfb.log");
  const fs::path errors = scratch.Root() / "editor-errors.txt";
  ChildProcess editor(e2e::WindowLaunch(QRB_EDITQRB_PATH, display, windowed, errors));
  const std::string window = display.WaitForWindow("EditQRB", 15s);
  ASSERT_FALSE(window.empty()) << "no EditQRB window: " << e2e::ReadText(errors);
  ASSERT_TRUE(display.Xdotool({"windowfocus", window}).has_value());
  // The display repeats a held key after 660 ms, 25 times a second.
  ASSERT_TRUE(display.Xdotool({"keydown", "F12", "sleep", "1.5", "keyup", "F12"}, 10s).has_value());
  ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(windowed / e2e::ShotName(0)); }, 10s))
      << "no shot: " << e2e::ReadText(errors);
  // Q after the key: once the editor has ended, every shot it took is told.
  ASSERT_TRUE(display.Xdotool({"key", "Q"}).has_value());
  EXPECT_EQ(editor.WaitForExit(10s), 0);
  EXPECT_EQ(CountOf(e2e::ReadText(errors), "F12: wrote "), 1) << e2e::ReadText(errors);
  EXPECT_FALSE(fs::exists(windowed / e2e::ShotName(1)));
}

}  // namespace
}  // namespace held_key
