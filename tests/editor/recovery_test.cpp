// The editor's keeping, driven directly on a headless machine: what it
// writes to the recovery folder and the lines it prints.
#include "editor/recovery.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/unsaved_changes.h"
#include "graphics/frame.h"
#include "platform/core/keep_request.h"
#include "platform/core/program_end.h"
#include "platform/pc/timer.h"
#include "resource/recovery/kept_pictures.h"
#include "tests/editor/editor_machine_support.h"
#include "tests/support/scratch_directory.h"

namespace {

class RecoveryTest : public editor_test::EditorMachineTest {
 protected:
  void SetUp() override {
    EditorMachineTest::SetUp();
    resource::RecoveryPlace place;
    place.folder = Folder();
    editor::StartKeeping(place);
  }

  std::string Folder() const { return directory_.Path("kept").string(); }

  // A picture on the canvas as loaded, then one picture pixel of it (a
  // 2 x 2 block of the screen) changed.
  static void PaintAChange() {
    SetBlock(17);
    editor::NoteRecordInFile();
    SetBlock(21);
  }
  static void SetBlock(uint8_t colour) {
    uint8_t* const corner = graphics::ScreenFrame() + 320 * 100 + 150;
    corner[0] = corner[1] = corner[320] = corner[321] = colour;
  }

  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

  test_support::ScratchDirectory directory_;
};

// The end handler still stands after the main loop's report; when it runs
// then (a stop signal on the way out), the line is not printed again.
TEST_F(RecoveryTest, KeptLineIsPrintedOnceWhenTheEndHandlerRunsAfterTheReport) {
  PaintAChange();
  testing::internal::CaptureStderr();
  editor::KeepIfChanged(editor::DiscardCause::Quit);
  editor::ForgetPicture();
  editor::ReportKeptPictures();
  platform::detail::RunProgramEndHandler(platform::ProgramEnd::StopSignal);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(errors, "EditQRB: kept 1 picture with unsaved changes in "), 1u) << errors;
  std::vector<resource::KeptPicture> kept;
  EXPECT_FALSE(resource::ReadKeptPictures(Folder(), kept).has_value());
  EXPECT_EQ(kept.size(), 1u);
}

// A keep-now request (the page being hidden) is answered at the next poll,
// wherever the editor waits, long before the keep is due: the standing
// keep is written before the poll returns. Asked again with nothing new,
// nothing changes; without a change nothing is written.
TEST_F(RecoveryTest, AKeepNowRequestIsAnsweredAtTheNextPoll) {
  editor::NoteRecordInFile();
  platform::RequestKeepNow();
  platform::BiosTickCount();
  EXPECT_FALSE(std::filesystem::exists(Folder()));

  PaintAChange();
  editor::WatchUnsavedRecord(editor::UnsavedRecord());
  EXPECT_FALSE(editor::TendStandingKeep()) << "not due yet";
  EXPECT_FALSE(std::filesystem::exists(Folder()));
  platform::RequestKeepNow();
  platform::BiosTickCount();
  std::vector<resource::KeptPicture> kept;
  EXPECT_FALSE(resource::ReadKeptPictures(Folder(), kept).has_value());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].cause, "unsaved");
  EXPECT_EQ(kept[0].record.bytes, editor::UnsavedRecord()->bytes);
  EXPECT_TRUE(editor::TendStandingKeep()) << "the title must learn of it";
  EXPECT_EQ(editor::CurrentKeepingState().kept, 1u);

  platform::RequestKeepNow();
  platform::BiosTickCount();
  EXPECT_FALSE(editor::TendStandingKeep());
  EXPECT_FALSE(resource::ReadKeptPictures(Folder(), kept).has_value());
  EXPECT_EQ(kept.size(), 1u);
}

// The reset puts keeping back to its program-start state: nothing kept,
// nothing to report, and no keeping until the next StartKeeping.
TEST_F(RecoveryTest, AResetForgetsTheRunsKeeping) {
  PaintAChange();
  testing::internal::CaptureStderr();
  editor::KeepIfChanged(editor::DiscardCause::Load);
  ASSERT_EQ(editor::CurrentKeepingState().kept, 1u);

  editor::ResetRecovery();
  EXPECT_EQ(editor::CurrentKeepingState(), editor::KeepingState{});
  editor::KeepIfChanged(editor::DiscardCause::Quit);
  editor::ReportKeptPictures();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(errors, "EditQRB: kept"), 0u) << errors;
  std::vector<resource::KeptPicture> kept;
  EXPECT_FALSE(resource::ReadKeptPictures(Folder(), kept).has_value());
  EXPECT_EQ(kept.size(), 1u) << "only the keep before the reset";
}

}  // namespace
