// The editor's window goes away under it with a picture unsaved: the X
// server ends, or another program destroys the window. The picture is kept
// for recovery, one line says what happened, and the editor ends with
// code 1.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "resource/kept_pictures.h"
#include "tests/support/child_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/program_paths.h"

namespace lost_display {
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

struct Loss {
  const char* name;
  std::function<void(VirtualDisplay&, const std::string& window)> cause;
  const char* line;
};

TEST(LostDisplay, AnUnsavedPictureIsKeptWhenTheWindowGoesAway) {
  const std::string noWindow = e2e::NoRealWindowReason();
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;

  const std::vector<Loss> losses = {
      {"the X server ends", [](VirtualDisplay& display, const std::string&) { display.StopServer(); },
       "Display lost: the connection to the display broke.\n"},
      {"xdotool windowclose",
       [](VirtualDisplay& display, const std::string& window) {
         ASSERT_TRUE(display.Xdotool({"windowclose", window}).has_value());
       },
       "Display lost: another program destroyed the window.\n"},
  };
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.name);
    const ScratchDirectory scratch;
    const fs::path windowed = scratch.Sub("window");
    const fs::path kept = scratch.Root() / "kept";
    e2e::WriteRecords(windowed / "Resource.qrb", {e2e::StripedRecord(7)});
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
    WindowUser user(display, window, *geometry, windowed, errors);
    ASSERT_TRUE(user.ClickAt(kStripX, kStripY));
    ASSERT_TRUE(user.ClickAt(kCanvasX, kCanvasY));
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
          const std::optional<std::string> title = display.WindowName(window);
          return title && title->ends_with(" *");
        },
        10s))
        << "no unsaved change to keep: " << display.WindowName(window).value_or("");

    loss.cause(display, window);
    EXPECT_EQ(editor.WaitForExit(10s), 1) << e2e::ReadText(errors);
    const std::string said = e2e::ReadText(errors);
    EXPECT_EQ(said.rfind(loss.line, 0), 0u) << said;
    EXPECT_NE(said.find("kept 1 picture "), std::string::npos) << said;
    EXPECT_EQ(e2e::ReadBytes(windowed / "Resource.qrb"), before);
    std::vector<resource::KeptPicture> pictures;
    ASSERT_FALSE(resource::ReadKeptPictures(kept.string(), pictures).has_value());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].picture, 0);
    EXPECT_EQ(pictures[0].cause, "display");
    const std::vector<uint8_t> record(pictures[0].record.bytes.begin(),
                                      pictures[0].record.bytes.end());
    EXPECT_EQ(e2e::PictureColour(record, 0, kDotU, kDotV), kDotColour);
  }
}

}  // namespace
}  // namespace lost_display
