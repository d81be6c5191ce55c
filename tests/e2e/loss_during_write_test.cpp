// The editor's window goes away (the X server ends, or another program
// destroys the window) while the editor is in the middle of a write: a
// save held at the resource file's lock, or the standing keep held at the
// recovery folder's. The test holds the lock, so the write is under way
// for as long as the test likes; once the window is gone it lets go. The
// write then ends whole, nothing the person painted is lost, and the
// editor ends as for any lost display.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "resource/recovery/kept_pictures.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/lock_waiter.h"
#include "tests/support/program_paths.h"

namespace e2e::loss_during_write {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Loss {
  const char* name;
  std::function<void(VirtualDisplay&, const std::string& window)> cause;
  const char* line;
};

const std::vector<Loss>& Losses() {
  static const std::vector<Loss> losses = {
      {"the X server ends", [](VirtualDisplay& display, const std::string&) { display.StopServer(); },
       "Display lost: the connection to the display broke.\n"},
      {"xdotool windowclose",
       [](VirtualDisplay& display, const std::string& window) {
         ASSERT_TRUE(display.Xdotool({"windowclose", window}).has_value());
       },
       "Display lost: another program destroyed the window.\n"},
  };
  return losses;
}

std::vector<resource::ImageRecord> Fixture() { return {StripedRecord(7), StripedRecord(8)}; }

// Whether the process has the file open: the recovery folder's lock is
// open for as long as a keep waits for it.
bool HasOpen(pid_t pid, const fs::path& file) {
  std::error_code error;
  const fs::path wanted = fs::weakly_canonical(file, error);
  for (const fs::directory_entry& entry :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unreadable;
    if (fs::read_symlink(entry.path(), unreadable) == wanted) return true;
  }
  return false;
}

class LossDuringWrite : public RealWindowTest {
 protected:
  // The dot painted in a window on the fixture, marked unsaved.
  void OpenAndPaintTheDot(const fs::path& kept) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", Fixture(), "Resource.qrb",
                                       {{"QRB_RECOVERY", kept.string()}}));
    ASSERT_TRUE(PaintTheDot());
  }

  // The program ended as for the loss: code 1, its line first.
  void EndedFor(const Loss& loss) {
    EXPECT_EQ(program_->WaitForExit(30s), 1) << ReadText(errors_);
    const std::string said = ReadText(errors_);
    EXPECT_EQ(said.rfind(loss.line, 0), 0u) << said;
  }
};

TEST_F(LossDuringWrite, ASaveUnderWayEndsWholeAndTheEditorEnds) {
  const fs::path headless = scratch_.Sub("headless");
  WriteResourceFile(headless / "Resource.qrb", Fixture());
  const std::string script = "wait 3\nclick left " + std::to_string(kStripX) + " " +
                             std::to_string(kStripY) + "\nwait 4\nclick left " +
                             std::to_string(kCanvasX) + " " + std::to_string(kCanvasY) +
                             "\nwait 4\nkey S\nwait 4\nkey Q\n";
  ASSERT_EQ(RunHeadless(QRB_EDITQRB_PATH, headless, script), 0);
  const std::vector<uint8_t> saved = ReadBytes(headless / "Resource.qrb");
  ASSERT_EQ(PictureColour(saved, 0, kDotU, kDotV), kDotColour);

  for (size_t n = 0; n < Losses().size(); ++n) {
    const Loss& loss = Losses()[n];
    SCOPED_TRACE(loss.name);
    const fs::path kept = scratch_.Path("kept-" + std::to_string(n));
    ASSERT_NO_FATAL_FAILURE(OpenAndPaintTheDot(kept));
    test_support::HeldFileLock file(windowed_ / "Resource.qrb");
    ASSERT_TRUE(user_->Press("S"));
    ASSERT_TRUE(file.WaitForWaiter()) << "the save never came to the file's lock";

    loss.cause(*display_, window_);
    file.Release();
    EndedFor(loss);
    EXPECT_EQ(ReadBytes(windowed_ / "Resource.qrb"), saved);
    std::vector<resource::KeptPicture> pictures;
    if (fs::exists(kept)) {
      const std::optional<std::string> problem = resource::ReadKeptPictures(kept.string(), pictures);
      EXPECT_FALSE(problem.has_value()) << problem.value_or("");
    }
    EXPECT_TRUE(pictures.empty()) << "saved, yet kept for recovery";
  }
}

TEST_F(LossDuringWrite, AStandingKeepUnderWayEndsWholeAndThePictureIsKept) {
  for (size_t n = 0; n < Losses().size(); ++n) {
    const Loss& loss = Losses()[n];
    SCOPED_TRACE(loss.name);
    const fs::path kept = scratch_.Path("kept-" + std::to_string(n));
    ASSERT_EQ(::mkdir(kept.c_str(), 0700), 0);
    const int made = ::open((kept / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ::close(made);
    test_support::HeldFileLock folder(kept / "lock");
    ASSERT_NO_FATAL_FAILURE(OpenAndPaintTheDot(kept));
    const std::vector<uint8_t> before = ReadBytes(windowed_ / "Resource.qrb");
    // The standing keep comes about nine seconds after the change.
    ASSERT_TRUE(WaitUntil([&] { return HasOpen(program_->Pid(), kept / "lock"); }, 60s))
        << "no keep came to the folder's lock";

    loss.cause(*display_, window_);
    folder.Release();
    EndedFor(loss);
    EXPECT_NE(ReadText(errors_).find("kept 1 picture "), std::string::npos) << ReadText(errors_);
    EXPECT_EQ(ReadBytes(windowed_ / "Resource.qrb"), before);
    EXPECT_TRUE(KeptTheDot(kept, "display"));
  }
}

}  // namespace
}  // namespace e2e::loss_during_write
