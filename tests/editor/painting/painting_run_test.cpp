// The painting tools in the built editor, driven by the mouse through an
// input script: what they paint reaches the screen and, after a save, the
// record in the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resource/image_record.h"
#include "tests/editor/editor_run_support.h"
#include "tests/support/frame_compare.h"

namespace {

using editor_test::EditorRun;
using editor_test::MakeRecord;
using editor_test::PictureColours;
using editor_test::RunEditor;
using editor_test::RunOptions;
using editor_test::ScratchDirectory;

constexpr uint16_t kWidth = resource::kPictureWidth;
constexpr uint8_t kRecordSeed = 50;

uint8_t& At(PictureColours& picture, uint16_t u, uint16_t v) { return picture[v * kWidth + u]; }

// Colour 3 with a ring of colour 7 from (10, 10) to (30, 30).
PictureColours RingPicture() {
  PictureColours picture;
  picture.fill(3);
  for (uint16_t i = 10; i <= 30; ++i) {
    At(picture, i, 10) = 7;
    At(picture, i, 30) = 7;
    At(picture, 10, i) = 7;
    At(picture, 30, i) = 7;
  }
  return picture;
}

class PaintingRunTest : public ::testing::Test {
 protected:
  void WriteFile(const PictureColours& picture) {
    records_ = {MakeRecord(resource::kNormalPicture, picture, kRecordSeed),
                MakeRecord(resource::kNormalPicture, editor_test::PatternPicture(1), 51)};
    editor_test::WriteResourceFile(directory_.Path("Resource.qrb"), records_);
  }

  EditorRun Run(const std::string& script) {
    RunOptions options;
    options.script = script;
    return RunEditor(directory_, options);
  }

  resource::ImageRecord Saved(size_t n) const {
    return editor_test::RecordOf(editor_test::ReadBytes(directory_.Path("Resource.qrb")), n);
  }

  // The record as it should be saved: the same type, colours and reserved
  // bytes around the painted picture.
  static resource::ImageRecord Expected(const PictureColours& picture) {
    return MakeRecord(resource::kNormalPicture, picture, kRecordSeed);
  }

  ScratchDirectory directory_;
  std::vector<resource::ImageRecord> records_;
};

// Colour 5 from the strip and a dot at picture pixel (50, 60); then the fill
// tool (key 5) and colour 9 inside the ring.
TEST_F(PaintingRunTest, DotAndFillPaintedWithTheMouseAreSaved) {
  WriteFile(RingPicture());
  const EditorRun run = Run(
      "wait 3\n"
      "click left 59 40\nwait 2\n"
      "click left 173 129\nwait 2\n"
      "key 5\nwait 2\n"
      "click left 59 64\nwait 2\n"
      "click left 113 49\nwait 2\n"
      "dump painted.dump\n"
      "key S\nwait 2\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);

  PictureColours expected = RingPicture();
  At(expected, 50, 60) = 5;
  for (uint16_t v = 11; v <= 29; ++v) {
    for (uint16_t u = 11; u <= 29; ++u) At(expected, u, v) = 9;
  }
  const auto painted = editor_test::ReadDump(directory_.Path("painted.dump"));
  ASSERT_TRUE(painted.has_value());
  EXPECT_TRUE(frame_compare::FramesEqual(editor_test::WithCanvasOf(painted->frame, expected),
                                         painted->frame));
  EXPECT_EQ(Saved(0).bytes, Expected(expected).bytes);
  EXPECT_EQ(Saved(1).bytes, records_[1].bytes);
}

// Picture colour 0 fills as screen colour 16, which a save stores as 0.
TEST_F(PaintingRunTest, FillWithColourZeroIsSavedAsColourZero) {
  WriteFile(RingPicture());
  const EditorRun run = Run(
      "wait 3\n"
      "key 6\nwait 2\n"
      "click left 59 10\nwait 2\n"
      "click left 75 11\nwait 2\n"
      "dump filled.dump\n"
      "key S\nwait 2\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);

  const auto filled = editor_test::ReadDump(directory_.Path("filled.dump"));
  ASSERT_TRUE(filled.has_value());
  EXPECT_EQ(filled->frame[73 + 320 * 9], 16);
  EXPECT_EQ(filled->frame[113 + 320 * 49], 19);

  PictureColours expected = RingPicture();
  for (uint16_t v = 0; v < resource::kPictureHeight; ++v) {
    for (uint16_t u = 0; u < kWidth; ++u) {
      const bool outsideRing = u < 10 || u > 30 || v < 10 || v > 30;
      if (outsideRing) At(expected, u, v) = 0;
    }
  }
  EXPECT_EQ(Saved(0).bytes, Expected(expected).bytes);
}

// The stamp tool (key 2): a right-button drag from (101, 51) to (121, 71)
// takes picture pixels (14, 21) to (24, 31); after the release a left click
// at (201, 101) stamps them with their top-left at picture pixel (59, 41).
TEST_F(PaintingRunTest, RightDragSelectsAndALeftClickStampsTheRectangle) {
  const PictureColours original = editor_test::PatternPicture(0);
  WriteFile(original);
  const EditorRun run = Run(
      "wait 3\n"
      "key 2\nwait 2\n"
      "move 101 51\ndown right\nwait 2\n"
      "move 121 71\nwait 4\n"
      "up right\nwait 2\n"
      "click left 201 101\nwait 2\n"
      "key S\nwait 2\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);

  PictureColours expected = original;
  for (uint16_t j = 0; j < 11; ++j) {
    for (uint16_t i = 0; i < 11; ++i) {
      At(expected, 59 + i, 41 + j) = original[(21 + j) * kWidth + 14 + i];
    }
  }
  ASSERT_TRUE(run.dump.has_value());
  EXPECT_TRUE(frame_compare::FramesEqual(editor_test::WithCanvasOf(run.dump->frame, expected),
                                         run.dump->frame));
  EXPECT_EQ(Saved(0).bytes, Expected(expected).bytes);
}

}  // namespace
