// A stop signal and the display's end together, as logging out of a
// desktop brings them: the program is sent SIGTERM and its X server ends,
// at once or a few milliseconds apart in either order. Whichever the
// program meets first, and whichever of its threads meets it, it ends, and
// the editor keeps its unsaved picture for the cause it met. A stop on a
// display that stopped answering, before or after the window opened, ends
// it too.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <iterator>
#include <system_error>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/program_paths.h"

namespace e2e::stop_with_lost_display {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

enum class Order { Together, SignalFirst, DisplayFirst };

struct KillOrder {
  const char* name;
  Order order;
};

void PrintTo(const KillOrder& order, std::ostream* out) { *out << order.name; }

const KillOrder kOrders[] = {
    {"Together", Order::Together},
    {"SignalFirst", Order::SignalFirst},
    {"DisplayFirst", Order::DisplayFirst},
};

constexpr int kEditorRuns = 20;
constexpr int kViewerRuns = 5;
constexpr char kDisplayLine[] = "Display lost: the connection to the display broke.\n";
// Long enough for any busy machine; only a program that never ends misses it.
constexpr auto kPatience = 30s;

class StopWithLostDisplay : public RealWindowTest,
                            public ::testing::WithParamInterface<KillOrder> {
 protected:
  // SIGTERM to the program and to its display's server, in the order.
  void KillBoth(Order order) {
    const auto program = [this] { ::kill(program_->Pid(), SIGTERM); };
    const auto server = [this] { display_->SignalServer(SIGTERM); };
    switch (order) {
      case Order::Together:
        program();
        server();
        break;
      case Order::SignalFirst:
        program();
        std::this_thread::sleep_for(5ms);
        server();
        break;
      case Order::DisplayFirst:
        server();
        std::this_thread::sleep_for(5ms);
        program();
        break;
    }
  }

  // The program ended, with the code and line of the cause it met first;
  // that cause's name as the editor keeps it.
  ::testing::AssertionResult EndedForOneCause(std::string& cause) {
    const std::optional<int> code = program_->WaitForExit(kPatience);
    if (!code) return ::testing::AssertionFailure() << "still running: " << ReadText(errors_);
    const std::string said = ReadText(errors_);
    const bool displayLine = said.rfind(kDisplayLine, 0) == 0;
    if (*code == 0 && !displayLine) {
      cause = "signal";
    } else if (*code == 1 && displayLine) {
      cause = "display";
    } else {
      return ::testing::AssertionFailure() << "exit code " << *code << " after: " << said;
    }
    return ::testing::AssertionSuccess();
  }
};

class StopWithFrozenDisplay : public RealWindowTest {};

TEST_P(StopWithLostDisplay, TheEditorEndsAndKeepsItsUnsavedPicture) {
  const std::vector<resource::ImageRecord> records = {e2e::StripedRecord(7)};
  for (int run = 0; run < kEditorRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path kept = scratch_.Path("kept-" + std::to_string(run));
    ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", records, "Resource.qrb",
                                       {{"QRB_RECOVERY", kept.string()}}));
    const std::vector<uint8_t> before = ReadBytes(windowed_ / "Resource.qrb");
    ASSERT_TRUE(PaintTheDot());

    KillBoth(GetParam().order);
    std::string cause;
    ASSERT_TRUE(EndedForOneCause(cause));
    EXPECT_NE(ReadText(errors_).find("kept 1 picture "), std::string::npos) << ReadText(errors_);
    EXPECT_EQ(ReadBytes(windowed_ / "Resource.qrb"), before);
    EXPECT_TRUE(KeptTheDot(kept, cause));
  }
}

TEST_P(StopWithLostDisplay, TheViewerEnds) {
  const std::vector<resource::ImageRecord> records = {e2e::StripedRecord(3)};
  for (int run = 0; run < kViewerRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_KABOOMER_PATH, "Kaboomer", records));
    KillBoth(GetParam().order);
    std::string cause;
    ASSERT_TRUE(EndedForOneCause(cause));
  }
}

// A display that stopped answering (its server stopped, not ended) holds
// the window's thread in Xlib for good: a stop ends the editor all the
// same, its picture kept.
TEST_F(StopWithFrozenDisplay, TheEditorEndsAndKeepsItsUnsavedPicture) {
  const fs::path kept = scratch_.Path("kept");
  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", {e2e::StripedRecord(7)},
                                     "Resource.qrb", {{"QRB_RECOVERY", kept.string()}}));
  ASSERT_TRUE(PaintTheDot());

  display_->SignalServer(SIGSTOP);
  ::kill(program_->Pid(), SIGTERM);
  EXPECT_EQ(program_->WaitForExit(kPatience), 0) << ReadText(errors_);
  display_->SignalServer(SIGCONT);
  EXPECT_TRUE(KeptTheDot(kept, "signal"));
}

// The display stops answering before the window is open: the window's
// thread waits in Xlib for good, and a stop ends the editor all the same.
TEST_F(StopWithFrozenDisplay, AStopWhileTheWindowOpensEndsTheEditor) {
  e2e::WriteResourceFile(windowed_ / "Resource.qrb", {e2e::StripedRecord(7)});
  VirtualDisplay display(scratch_.Root());
  ASSERT_FALSE(display.Failed());
  display.SignalServer(SIGSTOP);
  const fs::path errors = scratch_.Root() / "errors.txt";
  ChildProcess editor(WindowLaunch(QRB_EDITQRB_PATH, display, windowed_, errors));
  // A second thread is the window's: the machine has started, its stop
  // signals answered, and the window is being opened.
  const fs::path tasks = "/proc/" + std::to_string(editor.Pid()) + "/task";
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::error_code gone;
        const auto listed = fs::directory_iterator(tasks, gone);
        return !gone && std::distance(fs::begin(listed), fs::end(listed)) >= 2;
      },
      kPatience));

  ::kill(editor.Pid(), SIGTERM);
  EXPECT_EQ(editor.WaitForExit(kPatience), 0) << ReadText(errors);
  EXPECT_EQ(ReadText(errors), "");
  display.SignalServer(SIGCONT);
}

INSTANTIATE_TEST_SUITE_P(Orders, StopWithLostDisplay, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<KillOrder>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace e2e::stop_with_lost_display
