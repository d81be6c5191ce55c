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

#include "resource/kept_pictures.h"
#include "tests/support/child_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::ChildProcess;
using e2e::ScratchDirectory;
using e2e::VirtualDisplay;
using e2e::WindowUser;

// Colour 5 from the strip, then a dot at picture pixel (50, 60).
constexpr uint16_t kStripX = 59;
constexpr uint16_t kStripY = 40;
constexpr uint16_t kCanvasX = 173;
constexpr uint16_t kCanvasY = 129;
constexpr uint16_t kDotU = 50;
constexpr uint16_t kDotV = 60;
constexpr uint8_t kDotColour = 5;
constexpr const char* kTitle = "EditQRB - Resource.qrb - picture 0 - dot";

std::vector<resource::ImageRecord> Fixture() {
  return {e2e::StripedRecord(7), e2e::StripedRecord(8), e2e::StripedRecord(9)};
}

TEST(EditorWindow, PaintsWithTheRealPointerShowsItInAnF12ShotAndSaves) {
  const std::string noWindow = e2e::NoRealWindowReason();
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;

  const ScratchDirectory scratch;
  const fs::path headless = scratch.Sub("headless");
  const fs::path windowed = scratch.Sub("window");
  e2e::WriteRecords(headless / "Resource.qrb", Fixture());
  e2e::WriteRecords(windowed / "Resource.qrb", Fixture());
  ASSERT_NE(e2e::PictureColour(e2e::ReadBytes(windowed / "Resource.qrb"), 0, kDotU, kDotV),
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

  VirtualDisplay display(scratch.Root());
  ASSERT_FALSE(display.Failed()) << "Xvfb did not start: "
                                 << e2e::ReadText(scratch.Root() / "xvfb.log");
  const fs::path errors = scratch.Root() / "editor-errors.txt";
  ChildProcess editor(e2e::WindowLaunch(QRB_EDITQRB_PATH, display, windowed, errors));
  const std::string window = display.WaitForWindow("EditQRB", 15s);
  ASSERT_FALSE(window.empty()) << "no EditQRB window: " << e2e::ReadText(errors);
  EXPECT_EQ(display.WindowName(window), kTitle);
  const auto first = display.Geometry(window);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->width, 640) << "QRB_SCALE=2";
  EXPECT_EQ(first->height, 480);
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

TEST(EditorWindow, CloseButtonWithUnsavedChangesKeepsThePicture) {
  const std::string noWindow = e2e::NoRealWindowReason();
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;

  const ScratchDirectory scratch;
  const fs::path windowed = scratch.Sub("window");
  const fs::path kept = scratch.Root() / "kept";
  e2e::WriteRecords(windowed / "Resource.qrb", Fixture());
  const std::vector<uint8_t> before = e2e::ReadBytes(windowed / "Resource.qrb");

  VirtualDisplay display(scratch.Root());
  ASSERT_FALSE(display.Failed()) << "Xvfb did not start: "
                                 << e2e::ReadText(scratch.Root() / "xvfb.log");
  const fs::path errors = scratch.Root() / "editor-errors.txt";
  e2e::Launch launch = e2e::WindowLaunch(QRB_EDITQRB_PATH, display, windowed, errors);
  launch.environment.emplace_back("QRB_RECOVERY", kept.string());
  ChildProcess editor(launch);
  const std::string window = display.WaitForWindow("EditQRB", 15s);
  ASSERT_FALSE(window.empty()) << "no EditQRB window: " << e2e::ReadText(errors);
  const auto geometry = display.Geometry(window);
  ASSERT_TRUE(geometry.has_value());
  ASSERT_TRUE(display.Xdotool({"windowfocus", window}).has_value());

  WindowUser user(display, window, *geometry, windowed, errors);
  ASSERT_TRUE(user.ClickAt(kStripX, kStripY));
  ASSERT_TRUE(user.ClickAt(kCanvasX, kCanvasY));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return display.WindowName(window) == std::string(kTitle) + " *"; }, 10s))
      << "no unsaved change to keep: " << display.WindowName(window).value_or("");
  ASSERT_TRUE(display.AskToClose(window)) << e2e::ReadText(scratch.Root() / "close-window.err");
  EXPECT_EQ(editor.WaitForExit(10s), 0) << "closing did not end the editor";

  EXPECT_EQ(e2e::ReadBytes(windowed / "Resource.qrb"), before);
  std::vector<resource::KeptPicture> pictures;
  ASSERT_FALSE(resource::ReadKeptPictures(kept.string(), pictures).has_value());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].cause, "close");
  EXPECT_EQ(pictures[0].picture, 0);
  const std::vector<uint8_t> record(pictures[0].record.bytes.begin(),
                                    pictures[0].record.bytes.end());
  EXPECT_EQ(e2e::PictureColour(record, 0, kDotU, kDotV), kDotColour);
  EXPECT_NE(e2e::ReadText(errors).find("kept 1 picture "), std::string::npos)
      << e2e::ReadText(errors);
}

}  // namespace
