// The built editor keeping the pictures it discards with unsaved changes,
// and showing its state in the window title, headless.
#include <signal.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "resource/recovery/kept_pictures.h"
#include "tests/editor/editor_run_support.h"
#include "tests/editor/recovery_run_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using editor_test::EditorRun;
using editor_test::kDotScript;
using editor_test::MakeRecord;
using editor_test::PatternPicture;
using editor_test::RunEditor;
using editor_test::RunOptions;

namespace fs = std::filesystem;

class RecoveryRunTest : public editor_test::RecoveryRunFixture {};

// The record kept is the one "S" writes for the same edit, byte for byte;
// the resource file itself is untouched.
TEST_F(RecoveryRunTest, DotThenNextKeepsWhatASaveWouldWrite) {
  const std::vector<uint8_t> before = FileNow();
  EditorRun run = Run(std::string(kDotScript) + "key +\nwait 5\ntitle next.txt\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(TitleIn("next.txt"), "EditQRB - Resource.qrb - picture 1 - dot - 1 kept for recovery");
  EXPECT_EQ(FileNow(), before) << "the resource file must not change";
  EXPECT_NE(run.errors.find("kept 1 picture "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(KeptFolder().string()), std::string::npos) << run.errors;
  const std::vector<resource::KeptPicture> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);

  EditorRun saved = Run(std::string(kDotScript) + "key S\nwait 5\nkey Q\n", "off");
  EXPECT_EQ(saved.exitCode, 0);
  EXPECT_EQ(saved.errors, "");
  EXPECT_EQ(kept[0].record.bytes, editor_test::RecordOf(FileNow(), 0).bytes);
  EXPECT_NE(kept[0].record.bytes, records_[0].bytes);
  EXPECT_TRUE(kept[0].indexed);
  EXPECT_EQ(kept[0].source, fs::canonical(FilePath()).string());
  EXPECT_EQ(kept[0].picture, 0);
  EXPECT_EQ(kept[0].cause, "load");
}

// A dot of colour 5, then the colour picked from a pixel of the dot's old
// colour and the dot painted over with it: the picture is as loaded.
TEST_F(RecoveryRunTest, PaintedAndPaintedBackIsNoChange) {
  EditorRun run = Run(std::string(kDotScript) +
                      "wait 2\ntitle painted.txt\n"
                      "click right 174 130\nwait 2\n"
                      "click left 172 128\nwait 4\n"
                      "title back.txt\n"
                      "key Q\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(TitleIn("painted.txt"), "EditQRB - Resource.qrb - picture 0 - dot *");
  EXPECT_EQ(TitleIn("back.txt"), "EditQRB - Resource.qrb - picture 0 - dot");
  EXPECT_EQ(run.errors, "");
  EXPECT_FALSE(fs::exists(KeptFolder())) << "nothing to keep, nothing written";
}

// Colour 8 chosen, its red level dragged to the bottom of the slider, then
// U: only the colours differ from the file.
TEST_F(RecoveryRunTest, ColourEditThenUndoIsKeptWithCauseUndo) {
  EditorRun run = Run(
      "wait 3\n"
      "click left 59 58\nwait 2\n"
      "move 19 125\ndown left\nwait 2\n"
      "move 19 188\nwait 2\n"
      "up left\nwait 2\n"
      "key U\nwait 5\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<resource::KeptPicture> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].cause, "undo");
  EXPECT_EQ(kept[0].picture, 0);
  const auto planes = kept[0].record.planes();
  const auto loadedPlanes = records_[0].planes();
  EXPECT_TRUE(std::equal(planes.begin(), planes.end(), loadedPlanes.begin()));
  EXPECT_NE(kept[0].record.bytes, records_[0].bytes);
}

// A dot on pictures 0 and 1 in turn, 152 times: the first picture kept is
// dropped to make room for the 152nd.
TEST_F(RecoveryRunTest, KeepsTheLast151) {
  std::string script = kDotScript;
  for (int discard = 0; discard < 152; ++discard) {
    script += discard % 2 == 0 ? "key +\n" : "key -\n";
    script += "wait 3\nclick left 172 128\nwait 2\n";
  }
  script += "key S\nwait 3\nkey Q\n";
  EditorRun run = Run(script);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.errors.find("kept 152 pictures "), std::string::npos) << run.errors;
  const std::vector<resource::KeptPicture> kept = Kept();
  ASSERT_EQ(kept.size(), 151u);
  EXPECT_EQ(kept.front().picture, 1) << "the first kept, of picture 0, is gone";
  EXPECT_EQ(kept.back().picture, 1);
  for (const resource::KeptPicture& picture : kept) EXPECT_TRUE(picture.indexed);
  EXPECT_EQ(fs::file_size(KeptFolder() / "Resource.qrb"), 151u * resource::kImageRecordSize);
}

// The folder lies under a file, so it can never be made: the run is the
// run without keeping, screen, dumps and file, and one line says why.
TEST_F(RecoveryRunTest, AFolderThatCannotBeWrittenChangesNothing) {
  const std::string script = std::string(kDotScript) + "key +\nwait 5\ndump next.dump\n" +
                             "title next.txt\n" + kDotScript + "key S\nwait 5\nkey Q\n";
  const fs::path blocker = directory_.Path("blocker");
  std::ofstream(blocker) << "a file";

  editor_test::WriteResourceFile(FilePath(), records_);
  const EditorRun off = Run(script, "off");
  EXPECT_EQ(TitleIn("next.txt"), "EditQRB - Resource.qrb - picture 1 - dot");
  const std::vector<uint8_t> fileOff = FileNow();
  const std::vector<uint8_t> nextOff = editor_test::ReadBytes(directory_.Path("next.dump"));

  editor_test::WriteResourceFile(FilePath(), records_);
  const EditorRun failing = Run(script, (blocker / "kept").string());
  EXPECT_EQ(failing.exitCode, off.exitCode);
  EXPECT_EQ(failing.output, off.output);
  EXPECT_EQ(FileNow(), fileOff);
  EXPECT_EQ(editor_test::ReadBytes(directory_.Path("next.dump")), nextOff);
  ASSERT_TRUE(failing.dump.has_value() && off.dump.has_value());
  EXPECT_EQ(failing.dump->frame, off.dump->frame);
  EXPECT_EQ(failing.dump->colours, off.dump->colours);
  EXPECT_EQ(off.errors, "");
  EXPECT_EQ(std::count(failing.errors.begin(), failing.errors.end(), '\n'), 1) << failing.errors;
  EXPECT_NE(failing.errors.find("picture 0 not kept"), std::string::npos) << failing.errors;
  EXPECT_EQ(TitleIn("next.txt"),
            "EditQRB - Resource.qrb - picture 1 - dot - picture 0 not kept for recovery");
}

// Twelve records and a file size limit at their end: the save of picture
// 12 fails, and the picture stands in the recovery folder at once. A dot
// painted after the box counts as unsaved, and the discard keeps it with
// the first, as the save that works writes them, in place of what stood.
TEST_F(RecoveryRunTest, StrokesAfterAFailedSaveAreStillUnsavedAndKept) {
  std::vector<resource::ImageRecord> twelve;
  for (uint8_t n = 0; n < 12; ++n) {
    twelve.push_back(MakeRecord(resource::kNormalPicture, PatternPicture(n), 40 + n));
  }
  std::string edits = "wait 3\n";
  for (int step = 0; step < 12; ++step) edits += "key +\nwait 2\n";
  edits += std::string(kDotScript) + "key S\nwait 10\nkey Enter\nwait 3\n" +
           "click left 200 150\nwait 2\ntitle after.txt\n";

  editor_test::WriteResourceFile(FilePath(), twelve);
  EditorRun run;
  {
    const test_support::FileSizeLimit limit(12 * resource::kImageRecordSize);
    run = Run(edits + "key -\nwait 5\nkey Q\n");
  }
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(FileNow().size(), 12 * resource::kImageRecordSize) << "the save was meant to fail";
  EXPECT_EQ(TitleIn("after.txt"),
            "EditQRB - Resource.qrb - picture 12 - dot * - 1 kept for recovery");
  const std::vector<resource::KeptPicture> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].picture, 12);
  EXPECT_EQ(kept[0].cause, "load");

  editor_test::WriteResourceFile(FilePath(), twelve);
  const EditorRun saved = Run(edits + "key S\nwait 5\nkey Q\n", "off");
  EXPECT_EQ(saved.exitCode, 0);
  ASSERT_EQ(FileNow().size(), 13 * resource::kImageRecordSize);
  EXPECT_EQ(kept[0].record.bytes, editor_test::RecordOf(FileNow(), 12).bytes);
}

// The editor opened on the recovery folder itself: a picture of the
// recovery file painted and discarded is not kept there, since each keep
// replaces the file being edited.
TEST_F(RecoveryRunTest, EditingTheRecoveryFileKeepsNothingInIt) {
  ASSERT_EQ(Run(std::string(kDotScript) + "key +\nwait 5\nkey Q\n").exitCode, 0);
  ASSERT_EQ(Kept().size(), 1u);
  const std::vector<uint8_t> keptFile = editor_test::ReadBytes(KeptFolder() / "Resource.qrb");
  RunOptions options;
  options.script = std::string(kDotScript) +
                   "click left 202 150\nwait 2\ntitle painted.txt\nkey U\nwait 5\nkey Q\n";
  options.recovery = KeptFolder().string();
  options.arguments = {KeptFolder().string()};
  const EditorRun run = RunEditor(directory_, options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(TitleIn("painted.txt").back(), '*') << TitleIn("painted.txt");
  EXPECT_EQ(editor_test::ReadBytes(KeptFolder() / "Resource.qrb"), keptFile);
  EXPECT_EQ(Kept().size(), 1u);
}

TEST_F(RecoveryRunTest, TitleFollowsLoadToolAndEdit) {
  EditorRun run = Run(
      "wait 3\ntitle loaded.txt\n"
      "key 9\nwait 3\ntitle tool.txt\n"
      "click left 172 128\nwait 3\ntitle edited.txt\n"
      "key +\nwait 5\ntitle next.txt\n"
      "click left 172 128\nwait 3\nkey S\nwait 3\ntitle saved.txt\n"
      "key Q\n",
      "off");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(TitleIn("loaded.txt"), "EditQRB - Resource.qrb - picture 0 - dot");
  EXPECT_EQ(TitleIn("tool.txt"), "EditQRB - Resource.qrb - picture 0 - large brush");
  EXPECT_EQ(TitleIn("edited.txt"), "EditQRB - Resource.qrb - picture 0 - large brush *");
  EXPECT_EQ(TitleIn("next.txt"), "EditQRB - Resource.qrb - picture 1 - large brush");
  EXPECT_EQ(TitleIn("saved.txt"), "EditQRB - Resource.qrb - picture 1 - large brush");
}

class StopSignalRecoveryTest : public RecoveryRunTest,
                               public ::testing::WithParamInterface<int> {};

// A stop signal while the editor waits with a painted dot: the dot is kept
// and the editor ends with exit code 0.
TEST_P(StopSignalRecoveryTest, KeepsThePicture) {
  // The title with its mark says the dot is there.
  EXPECT_EQ(RunUntilReadyThenSignal(std::string(kDotScript) + "wait 5\n",
                                    "EditQRB - Resource.qrb - picture 0 - dot *", GetParam()),
            0);
  const std::vector<resource::KeptPicture> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].cause, "signal");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalRecoveryTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
