// The editor in a real X window on a private virtual display, worked by
// xdotool as a person would: the real pointer picks a colour and paints a
// dot in a window resized wider than 4:3, F12 takes a picture of the
// window, S saves and Q quits. What the
// window showed and the file it saved must be exactly what the same clicks
// and keys give headless, and the title follows. The close button with
// unsaved changes keeps the picture for recovery.
#include <gtest/gtest.h>

#include <chrono>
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

constexpr const char* kTitle = "EditQRB - Resource.qrb - picture 0 - dot";

std::vector<resource::ImageRecord> Fixture() {
  return {e2e::StripedRecord(7), e2e::StripedRecord(8), e2e::StripedRecord(9)};
}

class EditorWindow : public e2e::RealWindowTest {};

TEST_F(EditorWindow, PaintsWithTheRealPointerShowsItInAnF12ShotAndSaves) {
  const fs::path headless = scratch_.Sub("headless");
  const fs::path& windowed = windowed_;
  e2e::WriteResourceFile(headless / "Resource.qrb", Fixture());
  ASSERT_NE(e2e::PictureColour(e2e::ReadBytes(headless / "Resource.qrb"), 0, kDotU, kDotV),
            kDotColour);

  const std::string clicks = "click left " + std::to_string(kStripX) + " " +
                             std::to_string(kStripY) + "\nwait 4\nclick left " +
                             std::to_string(kCanvasX) + " " + std::to_string(kCanvasY) + "\n";
  ASSERT_EQ(
      e2e::RunHeadless(QRB_EDITQRB_PATH, headless,
                       "wait 3\n" + clicks + "wait 4\nshot painted.png\nkey S\nwait 4\nkey Q\n"),
      0)
      << e2e::ReadText(headless / "errors.txt");
  const e2e::Shot painted = e2e::ReadShot(headless / "painted.png");
  const std::vector<uint8_t> saved = e2e::ReadBytes(headless / "Resource.qrb");
  ASSERT_EQ(e2e::PictureColour(saved, 0, kDotU, kDotV), kDotColour);

  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", Fixture()));
  VirtualDisplay& display = *display_;
  const std::string& window = window_;
  const fs::path& errors = errors_;
  ChildProcess& editor = *program_;
  // The window's own thread gives it the program's title a moment after
  // it opens.
  EXPECT_TRUE(e2e::WaitUntil([&] { return display.WindowName(window) == kTitle; }, 5s))
      << "the title is not the program's: " << display.WindowName(window).value_or("");
  EXPECT_EQ(geometry_.width, 640) << "QRB_SCALE=2";
  EXPECT_EQ(geometry_.height, 480);
  // Wider than 4:3, so the frame has black borders left and right and the
  // clicks must land through them.
  ASSERT_TRUE(display.Xdotool({"windowsize", "--sync", window, "900", "480"}).has_value());
  const auto geometry = display.Geometry(window);
  ASSERT_TRUE(geometry.has_value());
  EXPECT_EQ(geometry->width, 900);
  ASSERT_TRUE(display.Xdotool({"windowfocus", window}).has_value());

  WindowUser user(display, window, *geometry, windowed, errors);
  ASSERT_TRUE(user.ClickAt(kStripX, kStripY));
  ASSERT_TRUE(user.ClickAt(kCanvasX, kCanvasY));
  EXPECT_TRUE(user.ShotUntilShown(painted, 10s)) << "the window does not show the dot";
  EXPECT_TRUE(e2e::WaitUntil(
      [&] { return display.WindowName(window) == std::string(kTitle) + " *"; }, 5s))
      << "the title does not mark the change: " << display.WindowName(window).value_or("");
  ASSERT_NE(e2e::PictureColour(e2e::ReadBytes(windowed / "Resource.qrb"), 0, kDotU, kDotV),
            kDotColour)
      << "saved before S";

  ASSERT_TRUE(user.Press("S"));
  EXPECT_TRUE(
      e2e::WaitUntil([&] { return e2e::ReadBytes(windowed / "Resource.qrb") == saved; }, 10s))
      << "S did not save the dot as the headless run did";
  EXPECT_TRUE(e2e::WaitUntil([&] { return display.WindowName(window) == kTitle; }, 5s))
      << "the mark stays after the save: " << display.WindowName(window).value_or("");
  ASSERT_TRUE(user.Press("Q"));
  EXPECT_EQ(editor.WaitForExit(10s), 0) << "Q did not end the editor";

  std::string expectedErrors;
  for (int n = 0; n < user.ShotsTaken(); ++n) {
    expectedErrors += "F12: wrote " + e2e::ShotName(n) + "\n";
  }
  EXPECT_EQ(e2e::ReadText(errors), expectedErrors);
}

TEST_F(EditorWindow, CloseButtonWithUnsavedChangesKeepsThePicture) {
  const fs::path& windowed = windowed_;
  const fs::path kept = scratch_.Root() / "kept";
  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", Fixture(), "Resource.qrb",
                                     {{"QRB_RECOVERY", kept.string()}}));
  const std::vector<uint8_t> before = e2e::ReadBytes(windowed / "Resource.qrb");
  VirtualDisplay& display = *display_;
  const std::string& window = window_;
  const fs::path& errors = errors_;
  ChildProcess& editor = *program_;
  WindowUser& user = *user_;
  ASSERT_TRUE(user.ClickAt(kStripX, kStripY));
  ASSERT_TRUE(user.ClickAt(kCanvasX, kCanvasY));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return display.WindowName(window) == std::string(kTitle) + " *"; }, 10s))
      << "no unsaved change to keep: " << display.WindowName(window).value_or("");
  ASSERT_TRUE(display.AskToClose(window)) << e2e::ReadText(scratch_.Root() / "close-window.err");
  EXPECT_EQ(editor.WaitForExit(10s), 0) << "closing did not end the editor";

  EXPECT_EQ(e2e::ReadBytes(windowed / "Resource.qrb"), before);
  EXPECT_TRUE(KeptTheDot(kept, "close"));
  EXPECT_NE(e2e::ReadText(errors).find("kept 1 picture "), std::string::npos)
      << e2e::ReadText(errors);
}

}  // namespace
}  // namespace e2e
