// Keys the window keeps for itself act once a press, however long the key
// is held and however often the display repeats it: F12 held for a second
// and a half writes one shot.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/child_process.h"
#include "tests/support/program_paths.h"

namespace e2e::held_key {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class HeldKey : public e2e::RealWindowTest {};

TEST_F(HeldKey, F12HeldDownWritesOneShot) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", {e2e::StripedRecord(7)}));
  VirtualDisplay& display = *display_;
  const fs::path& windowed = windowed_;
  const fs::path& errors = errors_;
  ChildProcess& editor = *program_;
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
}  // namespace e2e::held_key
