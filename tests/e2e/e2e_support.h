// What the real-window tests share: a scratch directory, resource files
// made for them, shots read back, the programs run headless for the picture
// and the file they should leave, and the person at the window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "resource/image_record.h"
#include "tests/support/bytes.h"
#include "tests/support/resource_file_writer.h"
#include "tests/support/scratch_directory.h"
#include "tests/e2e/virtual_display.h"

namespace e2e {

using test_support::ReadBytes;
using test_support::ReadText;
using test_support::ScratchDirectory;
using test_support::WriteResourceFile;

// Colour 5 from the editor's colour strip, then a dot at picture pixel
// (50, 60): where its window is clicked for them, in frame pixels.
inline constexpr uint16_t kStripX = 59;
inline constexpr uint16_t kStripY = 40;
inline constexpr uint16_t kCanvasX = 173;
inline constexpr uint16_t kCanvasY = 129;
inline constexpr uint16_t kDotU = 50;
inline constexpr uint16_t kDotV = 60;
inline constexpr uint8_t kDotColour = 5;

// A normal picture of stripes in colours that depend on n, and custom
// colours likewise.
resource::ImageRecord StripedRecord(uint16_t n);
// The colour 0 to 15 of picture pixel (x, y) of record n of a file's bytes.
uint8_t PictureColour(const std::vector<uint8_t>& file, uint16_t n, uint16_t x, uint16_t y);

// The recovery folder holds one picture: picture 0 with the dot, kept for
// the cause.
::testing::AssertionResult KeptTheDot(const std::filesystem::path& folder,
                                      const std::string& cause);

// "qrb-shot-0000.png" and on: the name of the n-th shot F12 takes in an
// empty directory.
std::string ShotName(int n);

// A 320 x 200 RGB PNG as 0xRRGGBB pixels; empty when it is anything else.
using Shot = std::vector<uint32_t>;
Shot ReadShot(const std::filesystem::path& path);
// Equal, or the first pixel that differs.
::testing::AssertionResult SameShot(const Shot& expected, const Shot& actual);

struct FramePoint {
  uint16_t column;
  uint16_t row;
};

// The frame's pixels at the points show where they must in the window's
// area, read from the screen until they do or the time passes. The area
// must be 4:3, so that the frame fills it.
::testing::AssertionResult FrameShows(VirtualDisplay& display, const WindowGeometry& area,
                                      const Shot& frame, const std::vector<FramePoint>& points,
                                      std::chrono::milliseconds patience);
// Frame pixels near the corners and one inside (away from the mouse cursor
// in the middle), with a few seconds' patience: the frame fills the area.
::testing::AssertionResult FrameFills(VirtualDisplay& display, const WindowGeometry& area,
                                      const Shot& frame);

// Runs a program headless on a script in the directory; its exit code.
int RunHeadless(const std::filesystem::path& program, const std::filesystem::path& directory,
                const std::string& script);

// The program in a window on the display, in the directory, at scale 2
// (a 640 x 480 window); its standard error goes to the file.
Launch WindowLaunch(const std::filesystem::path& program, const VirtualDisplay& display,
                    const std::filesystem::path& directory, const std::filesystem::path& errors);

// A person at one program's window: the pointer, the buttons, the keys and
// F12, with the frame's pixels mapped to the window through its geometry.
class WindowUser {
 public:
  WindowUser(VirtualDisplay& display, std::string window, WindowGeometry geometry,
             std::filesystem::path directory, std::filesystem::path errors);

  // The pointer to the frame pixel, then the left button pressed and let go.
  bool ClickAt(uint16_t column, uint16_t row);
  bool MoveTo(uint16_t column, uint16_t row);
  // An X key name: "F12", "S", "space".
  bool Press(const std::string& key);
  // F12, and the shot it wrote once the program says so; empty when none
  // came in time.
  Shot TakeShot();
  // F12 again and again until a shot shows the picture (the program takes
  // its input at its own pace) or the time is up; the last shot otherwise.
  ::testing::AssertionResult ShotUntilShown(const Shot& expected,
                                            std::chrono::milliseconds timeout);
  int ShotsTaken() const { return shots_; }

 private:
  VirtualDisplay& display_;
  std::string window_;
  WindowGeometry geometry_;
  std::filesystem::path directory_;
  std::filesystem::path errors_;
  int shots_ = 0;
};

}  // namespace e2e
