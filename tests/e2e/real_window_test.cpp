/*
 * Brings up one program on a display of its own and leaves the fixture's members ready for the
 * test body. OpenWindow fills them in order of need: the records file, the display, the process,
 * its window and geometry, and last the user who clicks and types. PaintTheDot works through that
 * user and display, so it needs an OpenWindow that succeeded.
 */
#include "tests/e2e/real_window_test.h"

#include <chrono>

namespace e2e {

namespace fs = std::filesystem;

void RealWindowTest::SetUp() {
  // An empty reason means the test can run; a skip here keeps the test body from running.
  const std::string noWindow = NoRealWindowReason();
  if (!noWindow.empty()) GTEST_SKIP() << noWindow;
}

void RealWindowTest::OpenWindow(
    const fs::path& program, const std::string& windowName,
    const std::vector<resource::ImageRecord>& records, const std::string& fileName,
    std::vector<std::pair<std::string, std::optional<std::string>>> more) {
  // The program goes before its display, so a reopening doesn't end it through a lost display.
  user_.reset();
  program_.reset();
  display_.reset();
  WriteResourceFile(windowed_ / fileName, records);
  display_ = std::make_unique<VirtualDisplay>(scratch_.Root());
  ASSERT_FALSE(display_->Failed()) << "Xvfb did not start: "
                                   << ReadText(scratch_.Root() / "xvfb.log");
  errors_ = scratch_.Root() / (windowName == "EditQRB" ? "editor-errors.txt" : "viewer-errors.txt");
  Launch launch = WindowLaunch(program, *display_, windowed_, errors_);
  for (auto& variable : more) launch.environment.push_back(std::move(variable));
  program_ = std::make_unique<ChildProcess>(launch);
  window_ = display_->WaitForWindow(windowName, std::chrono::seconds(15));
  // A failure returns from here with user_ still null, so the caller must stop too.
  ASSERT_FALSE(window_.empty()) << "no " << windowName << " window: " << ReadText(errors_);
  const std::optional<WindowGeometry> geometry = display_->Geometry(window_);
  ASSERT_TRUE(geometry.has_value());
  geometry_ = *geometry;
  ASSERT_TRUE(display_->Xdotool({"windowfocus", window_}).has_value());
  user_ = std::make_unique<WindowUser>(*display_, window_, geometry_, windowed_, errors_);
}

::testing::AssertionResult RealWindowTest::PaintTheDot() {
  using namespace std::chrono_literals;
  if (!user_->ClickAt(kStripX, kStripY) || !user_->ClickAt(kCanvasX, kCanvasY)) {
    return ::testing::AssertionFailure() << "the clicks did not reach the window";
  }
  // A window name that can't be read counts as not yet marked, and the wait goes on.
  const bool unsaved = WaitUntil(
      [&] { return display_->WindowName(window_).value_or("").ends_with(" *"); }, 10s);
  if (unsaved) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "no unsaved change: " << display_->WindowName(window_).value_or("");
}

}  // namespace e2e
