// Saves that do not reach the file, in the built editor: the message box,
// the screen and the work as they were after it, and later saves that work.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "tests/editor/editor_run_support.h"
#include "tests/support/frame_compare.h"
#include "tests/support/file_size_limit.h"

namespace {

using editor_test::EditorRun;
using editor_test::FrameDump;
using editor_test::MakeRecord;
using test_support::FileSizeLimit;
using editor_test::PatternPicture;
using editor_test::ReadDump;
using editor_test::RunEditor;
using editor_test::RunOptions;
using editor_test::ScratchDirectory;

constexpr size_t kRecordSize = resource::kImageRecordSize;

// Colour 5 from the strip, then a dot at picture pixel (50, 60); then the
// red level of colour 8 dragged from the top of its slider to the bottom.
constexpr const char* kDotAndRedLevel =
    "wait 3\n"
    "click left 59 40\nwait 2\n"
    "click left 173 129\nwait 2\n"
    "click left 59 58\nwait 2\n"
    "move 19 125\ndown left\nwait 2\n"
    "move 19 188\nwait 2\n"
    "up left\nwait 2\n";

// While up, the box covers columns 64 to 255 of rows 97 to 105, over the
// canvas; its text is drawn in colour 12.
bool ShowsTheBox(const FrameDump& dump) {
  uint32_t textPixels = 0;
  for (uint16_t y = 97; y <= 105; ++y) {
    for (uint16_t x = 64; x <= 255; ++x) {
      if (frame_compare::PixelAt(dump.frame, x, y) == 12) ++textPixels;
    }
  }
  return textPixels > 50;
}

// The canvas with its bevel, (70, 6) to (297, 195), pixel for pixel.
bool SameCanvas(const frame_compare::Frame& expected, const frame_compare::Frame& actual) {
  for (uint16_t y = 6; y <= 195; ++y) {
    for (uint16_t x = 70; x <= 297; ++x) {
      if (frame_compare::PixelAt(expected, x, y) != frame_compare::PixelAt(actual, x, y)) {
        ADD_FAILURE() << "canvas differs first at (" << x << ", " << y << ")";
        return false;
      }
    }
  }
  return true;
}

class SaveFailureRunTest : public ::testing::Test {
 protected:
  std::filesystem::path FilePath() const { return directory_.Path("Resource.qrb"); }
  std::vector<uint8_t> FileNow() const { return editor_test::ReadBytes(FilePath()); }

  void WriteRecords(int count) {
    records_.clear();
    for (int n = 0; n < count; ++n) {
      records_.push_back(MakeRecord(resource::kNormalPicture, PatternPicture(static_cast<uint8_t>(n)),
                                    static_cast<uint8_t>(60 + n)));
    }
    editor_test::WriteResourceFile(FilePath(), records_);
  }

  EditorRun Run(const std::string& script) {
    RunOptions options;
    options.script = script;
    return RunEditor(directory_, options);
  }

  FrameDump Dump(const std::string& name) const {
    const auto dump = ReadDump(directory_.Path(name));
    EXPECT_TRUE(dump.has_value()) << name << " was not written";
    return dump.value_or(FrameDump{});
  }

  ScratchDirectory directory_;
  std::vector<resource::ImageRecord> records_;
};

// Twelve records and a file size limit at their end: saving picture 12,
// which shows picture 11 again, writes nothing. The box comes, a left
// click on it dismisses it, and with the button still held over the canvas
// nothing is painted. The screen and the colours are then what the same
// edits give where the save succeeds.
TEST_F(SaveFailureRunTest, SaveThatWritesNothingShowsTheBoxThenTheScreenAsItWas) {
  std::string toPicture12 = "wait 3\n";
  for (int step = 0; step < 12; ++step) toPicture12 += "key +\nwait 2\n";
  const std::string edits = toPicture12 + kDotAndRedLevel;
  WriteRecords(12);
  EditorRun run = Run(edits + "key S\nwait 10\ndump saved.dump\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  const FrameDump saved = Dump("saved.dump");
  EXPECT_EQ(frame_compare::PixelAt(saved.frame, 173, 129), 21) << "the dot was not painted";
  EXPECT_EQ(saved.Colour(24)[0], 63) << "the red level was not changed";
  EXPECT_FALSE(ShowsTheBox(saved));
  EXPECT_EQ(FileNow().size(), 13 * kRecordSize) << "the save did not work without the limit";
  ASSERT_TRUE(run.dump.has_value());
  const FrameDump savedLast = *run.dump;

  WriteRecords(12);
  const FileSizeLimit limit(12 * kRecordSize);
  run = Run(edits +
            "key S\nwait 10\n"
            "dump box.dump\n"
            "move 160 101\ndown left\nwait 6\n"
            "dump held.dump\n"
            "up left\nwait 3\n"
            "dump after.dump\n"
            "key Q\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(ShowsTheBox(Dump("box.dump")));
  // While the button is held the event loop has not run yet: the Save
  // button still shows pressed, as it did under the box, but the canvas
  // is untouched.
  const FrameDump held = Dump("held.dump");
  EXPECT_TRUE(SameCanvas(saved.frame, held.frame));
  const FrameDump after = Dump("after.dump");
  EXPECT_TRUE(frame_compare::FramesEqual(saved.frame, after.frame));
  EXPECT_EQ(after.colours, saved.colours);
  ASSERT_TRUE(run.dump.has_value());
  EXPECT_TRUE(frame_compare::FramesEqual(savedLast.frame, run.dump->frame))
      << "nothing may draw the box again after it was dismissed";
}

// Twelve records and room for 1,000 bytes more: saving picture 12 can write
// only part of it. That part is taken back, the box comes and goes with
// Enter, the screen is what a save that worked leaves, and the later save
// of picture 3 lands in the file.
TEST_F(SaveFailureRunTest, CutShortSaveLeavesWholeRecordsAndALaterSaveWorks) {
  std::string script = "wait 3\n";
  for (int step = 0; step < 12; ++step) script += "key +\nwait 2\n";
  script +=
      "click left 59 40\nwait 2\n"
      "click left 173 129\nwait 2\n"
      "key S\nwait 10\n"
      "dump box.dump\n"
      "key Enter\nwait 3\n"
      "dump after.dump\n";
  for (int step = 0; step < 9; ++step) script += "key -\nwait 2\n";
  script +=
      "click left 59 40\nwait 2\n"
      "click left 173 129\nwait 2\n"
      "key S\nwait 3\n"
      "key Q\n";

  WriteRecords(12);
  EditorRun run = Run(script);
  EXPECT_EQ(run.exitCode, 0) << "the box came where the save should work";
  const FrameDump saved = Dump("after.dump");
  EXPECT_EQ(FileNow().size(), 13 * kRecordSize);

  WriteRecords(12);
  {
    const FileSizeLimit limit(12 * kRecordSize + 1000);
    run = Run(script);
  }
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(ShowsTheBox(Dump("box.dump")));
  const FrameDump after = Dump("after.dump");
  EXPECT_TRUE(frame_compare::FramesEqual(saved.frame, after.frame));
  EXPECT_EQ(after.colours, saved.colours);

  const std::vector<uint8_t> file = FileNow();
  ASSERT_EQ(file.size(), 12 * kRecordSize);
  for (size_t n = 0; n < 12; ++n) {
    if (n == 3) continue;
    EXPECT_EQ(editor_test::RecordOf(file, n).bytes, records_[n].bytes) << "record " << n;
  }
  editor_test::PictureColours painted = PatternPicture(3);
  painted[60 * resource::kPictureWidth + 50] = 5;
  EXPECT_EQ(editor_test::RecordOf(file, 3).bytes,
            MakeRecord(resource::kNormalPicture, painted, 63).bytes);
}

// Twenty records and a file size limit inside record 18: the save of
// picture 18 with its type switched writes the first part of the record,
// then fails. Those bytes go back: every byte of the file is as it was,
// and the box comes.
TEST_F(SaveFailureRunTest, SaveCutShortInsideTheFileLeavesEveryByte) {
  WriteRecords(20);
  const std::vector<uint8_t> before = FileNow();
  std::string script = "wait 3\n";
  for (int step = 0; step < 18; ++step) script += "key +\nwait 2\n";
  script += "click left 20 56\nwait 2\nkey S\nwait 10\ndump box.dump\nkey Enter\nwait 3\nkey Q\n";
  EditorRun run;
  {
    const FileSizeLimit limit(18 * kRecordSize + 2000);
    run = Run(script);
  }
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(ShowsTheBox(Dump("box.dump")));
  EXPECT_TRUE(FileNow() == before) << "the failed save changed the file";
}

// Stepping beyond the end of a file of three records reads nothing and
// leaves a read error pending. That error is no save's: saving picture 5
// extends the file and shows no box.
TEST_F(SaveFailureRunTest, ReadErrorLeftByALoadIsNoSaveFailure) {
  WriteRecords(3);
  std::string script = "wait 3\n";
  for (int step = 0; step < 5; ++step) script += "key +\nwait 2\n";
  script += "key S\nwait 10\ndump after.dump\nkey Q\n";
  const EditorRun run = Run(script);
  // A box would have taken the Q, and the editor would still be waiting.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(ShowsTheBox(Dump("after.dump")));
  const std::vector<uint8_t> file = FileNow();
  ASSERT_EQ(file.size(), 6 * kRecordSize);
  // The record buffer still held record 2 as last read.
  EXPECT_EQ(editor_test::RecordOf(file, 5).bytes, records_[2].bytes);
}

}  // namespace
