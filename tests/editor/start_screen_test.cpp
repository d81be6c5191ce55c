// The editor's whole start screen, frame and colour table, against a dump
// kept in golden/: where every control sits, how large it is and how it
// is drawn, on a file of three records made for the test. After a wanted
// change of the screen, the failure leaves the new dump to put there.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "tests/editor/editor_run_support.h"
#include "tests/support/bytes.h"
#include "tests/support/frame_compare.h"

namespace {

namespace fs = std::filesystem;

TEST(StartScreen, IsTheGoldenFrameAndColours) {
  const editor_test::ScratchDirectory directory;
  std::vector<resource::ImageRecord> records;
  for (uint8_t n = 0; n < 3; ++n) {
    records.push_back(editor_test::MakeRecord(resource::kNormalPicture,
                                              editor_test::PatternPicture(n), 40 + n));
  }
  editor_test::WriteResourceFile(directory.Path("Resource.qrb"), records);
  editor_test::RunOptions options;
  options.script = "wait 3\ndump start.dump\nkey Q\n";
  const editor_test::EditorRun run = editor_test::RunEditor(directory, options);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const std::vector<uint8_t> shown = test_support::ReadBytes(directory.Path("start.dump"));
  const std::vector<uint8_t> golden =
      test_support::ReadBytes(fs::path(QRB_EDITOR_GOLDEN_DIR) / "start_screen.dump");
  ASSERT_EQ(shown.size(), 64768u);
  const fs::path kept = fs::current_path() / "start_screen.dump";
  if (shown != golden) test_support::WriteBytes(kept, shown);
  ASSERT_EQ(golden.size(), 64768u) << "no golden start screen; this run's: " << kept;
  EXPECT_TRUE(frame_compare::FramesEqual(golden.data(), shown.data())) << "this run's: " << kept;
  EXPECT_TRUE(std::equal(golden.begin() + 64000, golden.end(), shown.begin() + 64000))
      << "the colour table differs; this run's: " << kept;
}

}  // namespace
