/*
 * Gives the toolkit tests a known start, copies of the screen, and painters for the frames they
 * expect. The painters write pixels straight into a Frame without calling the toolkit's drawing
 * code, though PaintText takes its glyphs from the default font table.
 */
#include "tests/toolkit/toolkit_test_support.h"

#include <cstdio>
#include <fstream>

#include "graphics/fonts.h"
#include "graphics/reset.h"
#include "platform/machine/machine.h"
#include "platform/pc/display.h"
#include "toolkit/toolkit.h"

namespace toolkit_test {

void StartHeadless(std::string_view script, bool mousePresent, uint32_t maxFrames) {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  settings.maxFrames = maxFrames;
  settings.inputScriptText = std::string(script);
  settings.mousePresent = mousePresent;
  platform::StartMachine(settings, {}, "toolkit_tests");
  // Graphics and toolkit state is global and would carry over from the test before. A test that
  // needs other values must set them after StartHeadless.
  graphics::ResetGraphics();
  toolkit::ResetToolkit();
}

Frame Screen() { return frame_compare::CopyFrame(platform::VideoSegment()); }

std::string ScratchPath(std::string_view name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string file = std::string("toolkit_") + test->test_suite_name() + "_" + test->name() + "_" +
                     std::string(name);
  for (char& c : file) {
    // Parameterised tests have a slash in their names, which would be read as a directory.
    if (c == '/') c = '_';
  }
  const std::string path = ::testing::TempDir() + file;
  // A dump left by an earlier run must not pass for a new one.
  std::remove(path.c_str());
  return path;
}

Frame ReadDumpFrame(const std::string& path) {
  Frame frame{};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  // A short or missing file fails the test but still returns a frame, zero where nothing was read.
  EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(frame.size())) << "no whole frame in " << path;
  return frame;
}

// The rings lie outside the area, and w and h are one less than its size. With x = 64 and w = 191,
// ring 2 runs from column 62 to 257. The top right corner is dark and the bottom left one light.
void PaintBevel(Frame& frame, int x, int y, int w, int h, uint8_t light, uint8_t dark, int rings) {
  for (int i = 1; i <= rings; ++i) {
    const int left = x - i;
    const int top = y - i;
    const int right = x + w + i;
    const int bottom = y + h + i;
    for (int column = left; column <= right; ++column) {
      frame[column + 320 * top] = column == right ? dark : light;
      frame[column + 320 * bottom] = column == left ? light : dark;
    }
    for (int row = top + 1; row < bottom; ++row) {
      frame[left + 320 * row] = light;
      frame[right + 320 * row] = dark;
    }
  }
}

void PaintText(Frame& frame, std::string_view text, int x, int y, uint8_t colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = graphics::DefaultFontGlyphs[code * 8 + row];
      for (int bit = 0; bit < 8; ++bit) {
        // The top bit is the leftmost pixel, and clear bits leave the background alone.
        if ((bits & (0x80 >> bit)) != 0) {
          frame[x + static_cast<int>(i) * 8 + bit + 320 * (y + row)] = colour;
        }
      }
    }
  }
}

}  // namespace toolkit_test
