// The built editor run whole, headless, on resource files made here.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "resource/record_colours.h"
#include "tests/editor/editor_run_support.h"
#include "tests/support/frame_compare.h"

namespace {

using editor_test::EditorRun;
using editor_test::MakeRecord;
using editor_test::PatternPicture;
using editor_test::PictureColours;
using editor_test::RunEditor;
using editor_test::RunOptions;
using editor_test::ScratchDirectory;
using editor_test::Shown;

// Compared byte for byte with the program's output, so the uneven line ends are part of what is
// expected.
constexpr const char* kUsage = "Usage:\n\r\nEditQRB <Path_to_Resource.QRB>\r\n";

// Selecting colour 8 on the strip and dragging the red slider to its bottom.
constexpr const char* kRedToTopOfColour8 =
    "wait 3\n"
    "click left 59 58\n"
    "wait 2\n"
    "move 19 140\n"
    "down left\n"
    "wait 2\n"
    "move 19 188\n"
    "wait 2\n"
    "up left\n"
    "wait 2\n";

// A test writes Resource.qrb into its own scratch directory, runs the editor on it with a script
// of input, and then compares the file and the dumped screen with records_ and original_, which
// keep what was written before the run.
class EditorProgramTest : public ::testing::Test {
 protected:
  // A file of `count` records, each with its own picture and colours.
  void WriteRecords(int count, uint16_t type = resource::kNormalPicture) {
    records_.clear();
    for (int n = 0; n < count; ++n) {
      // The picture and the colours both depend on n, so loading or saving the wrong record shows
      // up in either. Record 2 has pattern 2 and colours made from 42.
      records_.push_back(MakeRecord(type, PatternPicture(static_cast<uint8_t>(n)),
                                    static_cast<uint8_t>(40 + n)));
    }
    editor_test::WriteResourceFile(FilePath(), records_);
    // Read back from the disk, so later comparisons are between two states of the same file.
    original_ = editor_test::ReadBytes(FilePath());
  }
  std::filesystem::path FilePath() const { return directory_.Path("Resource.qrb"); }
  std::vector<uint8_t> FileNow() const { return editor_test::ReadBytes(FilePath()); }

  EditorRun Run(const std::string& script, std::vector<std::string> arguments = {}) {
    RunOptions options;
    options.arguments = std::move(arguments);
    options.script = script;
    return RunEditor(directory_, options);
  }

  // The colour-table entry 16 + colour as record n's colours show it.
  std::array<uint8_t, 3> StoredLevels(size_t n, uint8_t colour) const {
    // A custom colour takes its levels from the record's slot for it; a colour that no slot names
    // falls through to the default palette, whatever the record holds.
    for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
      if (resource::CustomColourSlots[entry] == colour) {
        const resource::ImageRecord& r = records_[n];
        return {Shown(r.customColourLevel(entry, resource::ColourWord::Red)),
                Shown(r.customColourLevel(entry, resource::ColourWord::Green)),
                Shown(r.customColourLevel(entry, resource::ColourWord::Blue))};
      }
    }
    const resource::StoredColour& d = resource::DefaultPalette[colour];
    return {Shown(d.red), Shown(d.green), Shown(d.blue)};
  }

  ScratchDirectory directory_;
  std::vector<resource::ImageRecord> records_;
  std::vector<uint8_t> original_;
};

TEST_F(EditorProgramTest, UsageTextForSlashAndDashQuestionMark) {
  for (const char* argument : {"/?", "-?"}) {
    // No resource file exists here, so the usage text has to come before any attempt to load one.
    const EditorRun run = Run("", {argument});
    EXPECT_EQ(run.exitCode, 0) << argument;
    EXPECT_EQ(run.output, kUsage) << argument;
    EXPECT_FALSE(run.dump.has_value()) << "the screen mode changed for " << argument;
  }
}

TEST_F(EditorProgramTest, NoMouseEndsWithCode99InTextMode) {
  // With a good file in place, the absent mouse is the only reason left to stop.
  WriteRecords(1);
  RunOptions options;
  options.mouse = false;
  // An editor that started all the same would be ended by this key with code 0 and fail the check
  // for 99.
  options.script = "key Q\n";
  const EditorRun run = RunEditor(directory_, options);
  EXPECT_EQ(run.exitCode, 99);
  // The 19 characters are the length of the message; what follows it is not checked.
  EXPECT_EQ(run.output.substr(0, 19), "Mouse not installed");
  EXPECT_FALSE(run.dump.has_value());
}

TEST_F(EditorProgramTest, MissingFileShowsTheMessageBoxUntilAKey) {
  // A lone "?" does not ask for usage but is taken as a directory name, so it too ends in a file
  // that cannot be found.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"?"}}) {
    const EditorRun run = Run("wait 5\nkey Enter\n", arguments);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.dump.has_value());
    // "Can't find Resource.QRB!" is 24 characters: a button from column 64
    // to 255 at row 97, its text in colour 12 over the face colour.
    int text = 0;
    // The 24 characters at 8 columns each make 192 columns, 64 to 255, centred in the 320 of the
    // screen.
    for (int y = 97; y <= 105; ++y) {
      for (int x = 64; x <= 255; ++x) {
        const uint8_t pixel = run.dump->frame[x + 320 * y];
        EXPECT_TRUE(pixel == 12 || pixel == 1) << "(" << x << ", " << y << ")";
        text += pixel == 12;
      }
    }
    // A button filled with the face colour alone would pass the loop above; the count shows that
    // text was drawn.
    EXPECT_GT(text, 100);
    // Over the laid-out editor screen: the canvas bevel is there.
    EXPECT_EQ(run.dump->frame[70 + 320 * 6], 7);
  }
}

TEST_F(EditorProgramTest, DirectoryArgumentGetsASeparator) {
  const ScratchDirectory& d = directory_;
  std::filesystem::create_directory(d.Path("pics"));
  records_ = {MakeRecord(resource::kNormalPicture, PatternPicture(9), 3)};
  // The file lies only in the subdirectory, so the load fails unless a separator is put between
  // "pics" and the file name. Its name is in capitals here, unlike in the other tests, so the
  // lookup has to accept either spelling.
  editor_test::WriteResourceFile(d.Path("pics") / "RESOURCE.QRB", records_);
  const EditorRun run = Run("wait 3\nkey Q\n", {"pics"});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.dump.has_value());
  // The expected frame is the run's own frame with the picture laid on its canvas, so only canvas
  // pixels can differ. The later canvas checks work the same way.
  EXPECT_TRUE(frame_compare::FramesEqual(
      editor_test::WithCanvasOf(run.dump->frame, PatternPicture(9)), run.dump->frame));
}

TEST_F(EditorProgramTest, FirstLoadShowsPictureZeroAtDoubleSizeWithItsColours) {
  WriteRecords(3);
  const EditorRun run = Run("wait 3\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.dump.has_value());
  EXPECT_TRUE(frame_compare::FramesEqual(
      editor_test::WithCanvasOf(run.dump->frame, PatternPicture(0)), run.dump->frame));
  // The picture's 16 colours lie in entries 16 to 31 of the colour table.
  for (uint8_t colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(run.dump->Colour(static_cast<uint8_t>(16 + colour)), StoredLevels(0, colour))
        << "entry " << 16 + colour;
  }
  // The bevel row just below the canvas is untouched by the picture.
  EXPECT_EQ(run.dump->frame[150 + 320 * 194], 8);
}

TEST_F(EditorProgramTest, LoadThenSaveRewritesTheSameBytes) {
  WriteRecords(3);
  // The script saves records 0, 1 and 2 in turn, with "+" between them, and uses the save key in
  // both cases.
  const EditorRun run = Run(
      "wait 3\nkey S\nwait 2\nkey +\nwait 3\nkey s\nwait 2\nkey +\nwait 3\nkey S\nwait 2\n"
      "key Q\n");
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<uint8_t> now = FileNow();
  // Equal sizes have to be certain first, because the loop indexes original_ by the length of the
  // new file.
  ASSERT_EQ(now.size(), original_.size());
  for (size_t i = 0; i < now.size(); ++i) {
    // Quotient and remainder locate the difference: offset 5540 is reported as record 1, byte 3.
    // The assertion stops at the first one instead of reporting thousands.
    ASSERT_EQ(now[i], original_[i]) << "record " << i / 5537 << ", byte " << i % 5537;
  }
}

TEST_F(EditorProgramTest, RedSliderEditsColour8AtOnceAndASaveStoresIt) {
  WriteRecords(2);
  // The click at row 58 picks swatch (58 - 8) / 6 = 8. The dump comes before S, so it shows that
  // the colour table follows the slider without a save.
  const EditorRun run = Run(std::string(kRedToTopOfColour8) + "dump edited.dump\nkey S\nwait 2\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto edited = editor_test::ReadDump(directory_.Path("edited.dump"));
  ASSERT_TRUE(edited.has_value());
  std::array<uint8_t, 3> expected = StoredLevels(0, 8);
  // The bottom of the slider is the highest level, 63. Green and blue keep their stored values.
  expected[0] = 63;
  EXPECT_EQ(edited->Colour(24), expected);
  // Nothing on the canvas was redrawn: the picture is the one loaded.
  EXPECT_TRUE(frame_compare::FramesEqual(
      editor_test::WithCanvasOf(edited->frame, PatternPicture(0)), edited->frame));

  const resource::ImageRecord saved = editor_test::RecordOf(FileNow(), 0);
  resource::ImageRecord expectedRecord = records_[0];
  // Slot 0 is the one that holds colour 8. Comparing whole records also proves that the save
  // changed nothing but this level.
  expectedRecord.setCustomColourLevel(0, resource::ColourWord::Red, 63);
  EXPECT_EQ(saved.bytes, expectedRecord.bytes);
  // The neighbouring record must survive, since a save writes into the middle of a file that holds
  // others.
  EXPECT_EQ(editor_test::RecordOf(FileNow(), 1).bytes, records_[1].bytes);
}

TEST_F(EditorProgramTest, SlidersAreDeadForAColourThatIsNotCustom) {
  WriteRecords(1);
  // Colour 9 on the strip, then the same drag: no entry may change.
  const EditorRun run =
      Run("wait 3\nclick left 59 64\nwait 2\nmove 19 140\ndown left\nwait 2\nmove 19 188\nwait 2\n"
          "up left\nwait 2\nkey S\nwait 2\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.dump.has_value());
  for (uint8_t colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(run.dump->Colour(static_cast<uint8_t>(16 + colour)), StoredLevels(0, colour));
  }
  // A save did happen, so equal bytes mean that the drag did not reach the record either.
  EXPECT_EQ(FileNow(), original_);
}

TEST_F(EditorProgramTest, TypeToggleChangesTheTypeOnlyWhenSaved) {
  WriteRecords(1);
  // Norm -> Over with the mouse, then quit without saving: the file stays.
  EditorRun run = Run("wait 3\nclick left 20 56\nwait 3\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  // The toggle only changes the state in memory; without S nothing may reach the file.
  EXPECT_EQ(FileNow(), original_);

  // The first run left the file as it was, so this one starts from the same record and differs
  // only in the save.
  run = Run("wait 3\nclick left 20 56\nwait 3\nkey S\nwait 2\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(editor_test::RecordOf(FileNow(), 0).pictureType(), resource::kOverlayPicture);
  // Everything else in the record came back unchanged.
  resource::ImageRecord expected = records_[0];
  expected.setPictureType(resource::kOverlayPicture);
  EXPECT_EQ(editor_test::RecordOf(FileNow(), 0).bytes, expected.bytes);
}

TEST_F(EditorProgramTest, ExtendedKeysActAsTheirScanCodes) {
  // A type word of 0 shows "Over"; End (scan code 79, "O") writes the
  // toggle's type, Del (83, "S") saves and PgDn (81, "Q") quits.
  WriteRecords(1, 0);
  // Each key leaves its own trace: the new type in the file needs both End and Del, and the exit
  // code 0 needs PgDn.
  const EditorRun run = Run("wait 3\nkey End\nwait 2\nkey Del\nwait 2\nkey PgDn\n");
  EXPECT_EQ(run.exitCode, 0);
  resource::ImageRecord expected = records_[0];
  expected.setPictureType(resource::kOverlayPicture);
  EXPECT_EQ(editor_test::RecordOf(FileNow(), 0).bytes, expected.bytes);
}

TEST_F(EditorProgramTest, UndoBringsBackTheStoredColoursAndType) {
  WriteRecords(1);
  // Both a colour and the type are edited before U, and the save comes after it, so an edit that
  // undo missed would end up in the file.
  const EditorRun run = Run(std::string(kRedToTopOfColour8) +
                            "click left 20 56\nwait 3\nkey U\nwait 3\nkey S\nwait 2\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.dump.has_value());
  // The dump shows the colour table put back on the screen, which the file comparison below cannot
  // show.
  EXPECT_EQ(run.dump->Colour(24), StoredLevels(0, 8));
  EXPECT_EQ(FileNow(), original_);
}

TEST_F(EditorProgramTest, MinusAtZeroAndPlusAt150LoadNothing) {
  WriteRecords(2);
  // An unsaved colour edit survives "-" at picture 0.
  EditorRun run = Run(std::string(kRedToTopOfColour8) + "key -\nwait 3\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.dump.has_value());
  // Loading picture 0 again would have brought back its stored red level, so 63 means that "-" did
  // nothing.
  EXPECT_EQ(run.dump->Colour(24)[0], 63);

  // The bottom of the picture slider is picture 150; "+" there stays.
  run = Run("wait 3\nclick left 309 175\nwait 3\n" + std::string(kRedToTopOfColour8) +
            "key +\nwait 3\nkey S\nwait 2\nkey Q\n");
  // The first run did not save, so the file still had two records when this run began.
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.dump.has_value());
  EXPECT_EQ(run.dump->Colour(24)[0], 63);
  // The save went to record 150.
  EXPECT_EQ(FileNow().size(), 151u * resource::kImageRecordSize);
}

TEST_F(EditorProgramTest, PictureBeyondTheEndShowsTheLastRecordAgainAndSaveExtends) {
  WriteRecords(2);
  // Two steps from picture 0 lead to picture 2, one past the last of the two records.
  const EditorRun run = Run("wait 3\nkey +\nwait 3\nkey +\nwait 3\ndump beyond.dump\n"
                            "key S\nwait 2\nkey Q\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto beyond = editor_test::ReadDump(directory_.Path("beyond.dump"));
  ASSERT_TRUE(beyond.has_value());
  // Pattern 1 belongs to the last record, whose picture stays on the canvas when there is no
  // record to load.
  EXPECT_TRUE(frame_compare::FramesEqual(
      editor_test::WithCanvasOf(beyond->frame, PatternPicture(1)), beyond->frame));

  const std::vector<uint8_t> now = FileNow();
  ASSERT_EQ(now.size(), 3u * resource::kImageRecordSize);
  EXPECT_EQ(editor_test::RecordOf(now, 0).bytes, records_[0].bytes);
  EXPECT_EQ(editor_test::RecordOf(now, 1).bytes, records_[1].bytes);
  // The new record is a copy of record 1, because that is what the editor still held when S was
  // pressed.
  EXPECT_EQ(editor_test::RecordOf(now, 2).bytes, records_[1].bytes);
}

}  // namespace
