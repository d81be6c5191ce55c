// The editor at rest in a window: after a dot it sleeps until input, waking
// by itself only for the standing keep, which it writes at the time it
// falls due, as it would waking at every retrace.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>

#include "editor/editor_program.h"
#include "editor/recovery.h"
#include "platform/pc/mouse_driver.h"
#include "resource/image_record.h"
#include "tests/editor/editor_run_support.h"
#include "tests/support/reset_all.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/sleeping_screen.h"

namespace resting_editor_test {
namespace {

using test_support::HostTimeInRetrace;
using test_support::SleepingHost;
using test_support::SleepingScreen;
using test_support::TimedInput;

constexpr uint32_t kDot = 20;
constexpr uint32_t kQuit = 2000;
// 160 ticks of the BIOS timer after the change is seen.
constexpr uint32_t kKeepDelayRetraces = 615;

class RestingEditor : public ::testing::Test {
 protected:
  void SetUp() override { reset_all::ResetAll(); }
  void TearDown() override { reset_all::ResetAll(); }
  test_support::ScratchDirectory directory_;
};

TEST_F(RestingEditor, SleepsUntilInputAndWakesForTheStandingKeepAtItsTime) {
  editor_test::WriteResourceFile(
      directory_.Path("Resource.qrb"),
      {editor_test::MakeRecord(resource::kNormalPicture, editor_test::PatternPicture(1), 40)});
  std::deque<TimedInput> input = {
      {HostTimeInRetrace(kDot, 0.5),
       [](platform::detail::InputSink& sink) {
         sink.PointerMoved(150, 100);
         sink.ButtonChanged(platform::kLeftButton, true);
       }},
      {HostTimeInRetrace(kDot + 2, 0.5),
       [](platform::detail::InputSink& sink) { sink.ButtonChanged(platform::kLeftButton, false); }},
      {HostTimeInRetrace(kQuit, 0.5),
       [](platform::detail::InputSink& sink) { sink.KeyPressed({'q', 0x10}); }},
  };
  test_support::StartSleepingWindow(input, {}, {directory_.Root().string()});
  resource::RecoveryPlace place;
  place.folder = directory_.Path("kept").string();
  editor::StartKeeping(place);

  EXPECT_EQ(editor::RunEditQRB(), 0);
  EXPECT_TRUE(input.empty());
  EXPECT_LT(SleepingHost::sleeps, 100) << "not one a retrace: " << kQuit << " retraces";

  uint32_t keptAt = 0;
  for (const auto& [retrace, title] : SleepingScreen::titles) {
    if (title.find("1 kept for recovery") != std::string::npos) {
      keptAt = retrace;
      break;
    }
  }
  EXPECT_GE(keptAt, kDot + kKeepDelayRetraces);
  EXPECT_LE(keptAt, kDot + kKeepDelayRetraces + 10);
}

}  // namespace
}  // namespace resting_editor_test
