// The editor's window goes away under it with a picture unsaved: the X
// server ends, or another program destroys the window. The picture is kept
// for recovery, one line says what happened, and the editor ends with
// code 1.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/program_paths.h"

namespace e2e::lost_display {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One way of losing the window. The cause runs against an open editor with an unsaved picture, and
// line is the text the editor's standard error must then start with.
struct Loss {
  const char* name;
  std::function<void(VirtualDisplay&, const std::string& window)> cause;
  const char* line;
};

class LostDisplay : public RealWindowTest {};

TEST_F(LostDisplay, AnUnsavedPictureIsKeptWhenTheWindowGoesAway) {
  const std::vector<Loss> losses = {
      {"the X server ends", [](VirtualDisplay& display, const std::string&) { display.StopServer(); },
       "Display lost: the connection to the display broke.\n"},
      {"xdotool windowclose",
       [](VirtualDisplay& display, const std::string& window) {
         // ASSERT_TRUE needs a function that returns void, as this lambda does. On failure it
         // leaves just the lambda, so the checks after the cause still run.
         ASSERT_TRUE(display.Xdotool({"windowclose", window}).has_value());
       },
       "Display lost: another program destroyed the window.\n"},
  };
  const std::vector<resource::ImageRecord> records = {e2e::StripedRecord(7)};
  // The same records go through the same writer as in OpenWindow, so these bytes stand for the
  // untouched file in each round.
  e2e::WriteResourceFile(scratch_.Path("written.qrb"), records);
  const std::vector<uint8_t> before = e2e::ReadBytes(scratch_.Path("written.qrb"));
  for (size_t n = 0; n < losses.size(); ++n) {
    const Loss& loss = losses[n];
    SCOPED_TRACE(loss.name);
    // A folder for each round, kept-0 and then kept-1, so a picture kept after the first loss
    // can't pass for one kept after the second.
    const fs::path kept = scratch_.Path("kept-" + std::to_string(n));
    ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", records, "Resource.qrb",
                                       {{"QRB_RECOVERY", kept.string()}}));
    // Bound anew in each round: OpenWindow replaces the display and the program, and references
    // from the round before would dangle.
    const fs::path& windowed = windowed_;
    VirtualDisplay& display = *display_;
    const std::string& window = window_;
    const fs::path& errors = errors_;
    ChildProcess& editor = *program_;
    ASSERT_TRUE(PaintTheDot());

    loss.cause(display, window);
    EXPECT_EQ(editor.WaitForExit(10s), 1) << e2e::ReadText(errors);
    const std::string said = e2e::ReadText(errors);
    // Searching backwards from position 0 can match just at the start, so the line must come
    // before anything else the editor said.
    EXPECT_EQ(said.rfind(loss.line, 0), 0u) << said;
    EXPECT_NE(said.find("kept 1 picture "), std::string::npos) << said;
    EXPECT_EQ(e2e::ReadBytes(windowed / "Resource.qrb"), before);
    EXPECT_TRUE(KeptTheDot(kept, "display"));
  }
}

}  // namespace
}  // namespace e2e::lost_display
