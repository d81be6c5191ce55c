// F11 in a real X window on a private virtual display: it starts a
// recording into qrb-rec-0000.gif, marks the title while it is on, ends it
// at the second press with a line naming the file, and a window closed
// while a recording is on still leaves a whole file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/child_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/gif_frames.h"
#include "tests/support/program_paths.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A recording that decodes whole, 320 x 200, with frames that last.
::testing::AssertionResult WholeRecording(const fs::path& path) {
  const gif_frames::GifMovie movie(path);
  if (!movie.Problem().empty()) {
    return ::testing::AssertionFailure() << path << ": " << movie.Problem();
  }
  if (movie.Width() != 320 || movie.Height() != 200 || movie.FrameCount() < 1 ||
      !movie.LoopsForever()) {
    return ::testing::AssertionFailure() << path << " is " << movie.Width() << " x "
                                         << movie.Height() << " with " << movie.FrameCount()
                                         << " frames";
  }
  uint32_t length = 0;
  movie.Compose([&](const gif_frames::Frame& frame) { length += frame.delay; });
  if (length == 0) return ::testing::AssertionFailure() << path << " lasts no time";
  return ::testing::AssertionSuccess();
}

class RecordingWindow : public e2e::RealWindowTest {};

TEST_F(RecordingWindow, F11RecordsWhatTheWindowShowsAndClosingEndsTheRecording) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", {e2e::StripedRecord(3)}));
  const fs::path& windowed = windowed_;
  VirtualDisplay& display = *display_;
  const std::string& window = window_;
  const fs::path& errors = errors_;
  ChildProcess& editor = *program_;
  WindowUser& user = *user_;
  // The window's own thread gives it the editor's title a moment after it
  // opens; that title is the one the recording mark is added to.
  std::string title;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        title = display.WindowName(window).value_or("");
        return title.rfind("EditQRB - ", 0) == 0;
      },
      5s))
      << "the editor's title does not come: " << title;
  auto titleIs = [&](const std::string& expected) {
    return e2e::WaitUntil([&] { return display.WindowName(window) == expected; }, 5s);
  };

  ASSERT_TRUE(user.Press("F11"));
  ASSERT_TRUE(titleIs(title + " (recording)")) << display.WindowName(window).value_or("");
  for (uint16_t x = 100; x < 300; x += 20) ASSERT_TRUE(user.MoveTo(x, 100));
  ASSERT_TRUE(user.Press("F11"));
  const std::string first = "F11: wrote qrb-rec-0000.gif\n";
  ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::ReadText(errors) == first; }, 5s))
      << e2e::ReadText(errors);
  EXPECT_TRUE(titleIs(title)) << display.WindowName(window).value_or("");
  EXPECT_TRUE(WholeRecording(windowed / "qrb-rec-0000.gif"));

  ASSERT_TRUE(user.Press("F11"));
  ASSERT_TRUE(titleIs(title + " (recording)"));
  ASSERT_TRUE(user.MoveTo(50, 50));
  ASSERT_TRUE(display.AskToClose(window)) << e2e::ReadText(scratch_.Root() / "close-window.err");
  EXPECT_EQ(editor.WaitForExit(10s), 0) << "closing did not end the editor";
  EXPECT_EQ(e2e::ReadText(errors), first + "F11: wrote qrb-rec-0001.gif\n");
  EXPECT_TRUE(WholeRecording(windowed / "qrb-rec-0001.gif"));
}

}  // namespace
}  // namespace e2e
