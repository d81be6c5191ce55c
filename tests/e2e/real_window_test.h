// What a real-window test sets up: skipped where Xvfb or xdotool is
// missing, a scratch folder, a private display and one program in a window
// on a file of records, waited for and focused, with a person at it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resource/image_record.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/virtual_display.h"

namespace e2e {

class RealWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes the records to the file in the window folder, starts the
  // display and the program (EditQRB or Kaboomer, the name its window
  // title starts with) there, and waits for its window. Call it through
  // ASSERT_NO_FATAL_FAILURE: it fails the test when no window comes.
  // Called again, it first ends the program and the display it opened.
  void OpenWindow(const std::filesystem::path& program, const std::string& windowName,
                  const std::vector<resource::ImageRecord>& records,
                  const std::string& fileName = "Resource.qrb",
                  std::vector<std::pair<std::string, std::optional<std::string>>> more = {});

  // In the editor's window: a left click on the strip's first colour, then
  // on the canvas, and the title marks the picture unsaved. Call it
  // through ASSERT_TRUE.
  ::testing::AssertionResult PaintTheDot();

  const ScratchDirectory scratch_;
  const std::filesystem::path windowed_ = scratch_.Sub("window");
  std::filesystem::path errors_;  // the program's standard error
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<ChildProcess> program_;
  std::string window_;
  WindowGeometry geometry_;  // the window's when it opened
  std::unique_ptr<WindowUser> user_;
};

}  // namespace e2e
