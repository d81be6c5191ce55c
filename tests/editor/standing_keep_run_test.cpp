// The built editor's standing keep, headless: what stands in the recovery
// folder while a picture has unsaved changes, what a kill leaves there,
// and how `qrb recover` puts it back.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/recovery/kept_pictures.h"
#include "tests/editor/editor_run_support.h"
#include "tests/editor/recovery_run_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/program_paths.h"

namespace {

using editor_test::EditorRun;
using editor_test::kDotScript;
using editor_test::RunOptions;

namespace fs = std::filesystem;

// More dots of colour 5, elsewhere.
constexpr const char* kStandingSecondDot = "click left 200 150\nwait 2\n";
constexpr const char* kStandingThirdDot = "click left 120 60\nwait 2\n";
// The right button picks the dot's old colour, the left paints it back.
constexpr const char* kStandingDotBack =
    "click right 174 130\nwait 2\n"
    "click left 172 128\nwait 2\n";

constexpr const char* kStandingTitle = "EditQRB - Resource.qrb - picture 0 - dot * - 1 kept for recovery";

struct StandingQrbRun {
  int exitCode = -1;
  std::string output;
};

class StandingKeepRunTest : public editor_test::RecoveryRunFixture {
 protected:
  // The file as "S" writes it after the edits, from a fresh copy.
  std::vector<uint8_t> SavedAfter(const std::string& edits) {
    WriteFile();
    const EditorRun saved = Run(edits + "key S\nwait 5\nkey Q\n", "off");
    EXPECT_EQ(saved.exitCode, 0);
    const std::vector<uint8_t> file = FileNow();
    WriteFile();
    return file;
  }

  // qrb on the recovery folder; its standard output and error together.
  StandingQrbRun Qrb(const std::vector<std::string>& arguments) {
    const test_support::HeadlessResult ended = test_support::RunHeadless({
        .program = QRB_TOOL_PATH,
        .arguments = arguments,
        .directory = directory_.Root(),
        .dump = false,
        .recovery = KeptFolder().string(),
    });
    return {ended.exitCode, ended.output + ended.errors};
  }
};

// Killed 800 retraces after the dot, the editor leaves it standing; qrb
// lists it, and putting it back gives the file "S" would have written.
TEST_F(StandingKeepRunTest, AKillLeavesWhatASaveWouldWriteForQrbRecover) {
  const std::vector<uint8_t> before = FileNow();
  const int status =
      RunUntilReadyThenSignal(std::string(kDotScript) + "wait 800\n", kStandingTitle, SIGKILL);
  EXPECT_EQ(status, 128 + SIGKILL);
  EXPECT_EQ(FileNow(), before);

  const StandingQrbRun listing = Qrb({"recover"});
  EXPECT_EQ(listing.exitCode, 0) << listing.output;
  EXPECT_NE(listing.output.find("\tpicture 0\tunsaved\t" + fs::canonical(FilePath()).string() +
                                "\n"),
            std::string::npos)
      << listing.output;
  const StandingQrbRun back = Qrb({"recover", "0", FilePath().string()});
  EXPECT_EQ(back.exitCode, 0) << back.output;
  const std::vector<uint8_t> recovered = FileNow();
  EXPECT_EQ(recovered, SavedAfter(kDotScript));
}

// Changes that go on are kept as they go: the dot, 400 retraces later a
// second one, 400 later a third. Stopped 400 retraces after the third (the
// frame limit ends the run where it is, as a kill would), the folder holds
// the first two: the keep came within 700 retraces of the first change, not
// after changes stopped.
TEST_F(StandingKeepRunTest, ChangesThatGoOnAreKeptWithinTenSeconds) {
  RunOptions options;
  options.script = std::string(kDotScript) + "wait 400\n" + kStandingSecondDot + "wait 400\n" +
                   kStandingThirdDot + "wait 100000\n";
  options.recovery = KeptFolder().string();
  options.maxFrames = 1220;
  const EditorRun run = editor_test::RunEditor(directory_, options);
  EXPECT_EQ(run.exitCode, 124);
  const std::vector<resource::KeptPicture> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].cause, "unsaved");
  EXPECT_EQ(kept[0].record.bytes,
            editor_test::RecordOf(SavedAfter(std::string(kDotScript) + kStandingSecondDot), 0).bytes);
}

// A save takes the standing entry away at once: a kill right after it
// leaves nothing.
TEST_F(StandingKeepRunTest, ASaveRemovesTheEntry) {
  RunUntilReadyThenSignal(std::string(kDotScript) + "wait 800\ntitle kept.txt\nkey S\nwait 5\n",
                          "EditQRB - Resource.qrb - picture 0 - dot", SIGKILL);
  EXPECT_EQ(TitleIn("kept.txt"), kStandingTitle);
  EXPECT_TRUE(Kept().empty());
}

// Painted back after it stood, the picture is as in the file: the entry
// goes, the title says nothing is kept, and the end keeps nothing.
TEST_F(StandingKeepRunTest, PaintedBackAfterAKeepKeepsNothing) {
  const EditorRun run = Run(std::string(kDotScript) + "wait 800\ntitle kept.txt\n" + kStandingDotBack +
                                "wait 800\ntitle back.txt\nkey Q\n",
                            KeptFolder().string());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(TitleIn("kept.txt"), kStandingTitle);
  EXPECT_EQ(TitleIn("back.txt"), "EditQRB - Resource.qrb - picture 0 - dot");
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(Kept().empty());
}

// A discard after a standing keep leaves exactly one entry, with the
// discard's cause and the picture as it was then.
TEST_F(StandingKeepRunTest, ADiscardTurnsTheEntryIntoOneKeptPicture) {
  struct Case {
    const char* name;
    const char* discard;  // the script's end
    int signal;           // 0: the script ends the run
    const char* cause;
  };
  const Case cases[] = {
      {"load", "key +\nwait 5\nkey Q\n", 0, "load"},
      {"undo", "key U\nwait 5\nkey Q\n", 0, "undo"},
      {"quit", "key Q\n", 0, "quit"},
      {"signal", "", SIGTERM, "signal"},
  };
  const std::string edits = std::string(kDotScript) + "wait 800\n" + kStandingSecondDot;
  const std::vector<uint8_t> saved = SavedAfter(edits);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(KeptFolder());
    if (c.signal == 0) {
      const EditorRun run = Run(edits + c.discard, KeptFolder().string());
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_NE(run.errors.find("kept 1 picture "), std::string::npos) << run.errors;
    } else {
      EXPECT_EQ(RunUntilReadyThenSignal(edits, kStandingTitle, c.signal), 0);
    }
    const std::vector<resource::KeptPicture> kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].cause, c.cause);
    EXPECT_EQ(kept[0].picture, 0);
    EXPECT_EQ(kept[0].run, "");
    EXPECT_EQ(kept[0].record.bytes, editor_test::RecordOf(saved, 0).bytes);
  }
}

// The folder holds one record without a line, the very record the dot
// makes: the standing entry of that record keeps its own line, so the save
// takes it away and the record of no line is all that is left.
TEST_F(StandingKeepRunTest, AStandingEntryEqualToARecordOfNoLineGoesWithTheSave) {
  const resource::ImageRecord dotted = editor_test::RecordOf(SavedAfter(kDotScript), 0);
  fs::create_directory(KeptFolder());
  editor_test::WriteResourceFile(KeptFolder() / resource::kKeptPicturesFileName, {dotted});
  std::ofstream(KeptFolder() / resource::kKeptPicturesIndexName) << "EditQRB recovery index 2\n";
  const EditorRun run = Run(
      std::string(kDotScript) + "wait 800\ntitle kept.txt\nkey S\nwait 5\nkey Q\n",
      KeptFolder().string());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(TitleIn("kept.txt"), kStandingTitle);
  const std::vector<resource::KeptPicture> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_FALSE(kept[0].indexed);
  EXPECT_EQ(kept[0].record.bytes, dotted.bytes);
}

// The recovery folder named is a link to a folder others may write in: it
// is refused in one line, and the pictures go to a private folder beside
// it, which the title and the end's line name; the other folder is left
// empty.
TEST_F(StandingKeepRunTest, AFolderOthersMayWriteInGivesWayToAPrivateOne) {
  const fs::path shared = directory_.Path("shared");
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all);
  fs::create_directory_symlink(shared, KeptFolder());
  const std::string kept = KeptFolder().string();
  const std::string instead = kept + "-private";
  const EditorRun run =
      Run(std::string(kDotScript) + "wait 800\ntitle standing.txt\nkey Q\n", kept);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(TitleIn("standing.txt"), std::string(kStandingTitle) + " in " + instead);
  EXPECT_EQ(run.errors, "EditQRB: others may write in " + kept +
                            ", so no picture is kept there; the pictures are kept in " + instead +
                            " instead\nEditQRB: kept 1 picture with unsaved changes in " +
                            instead + " (qrb recover lists them)\n");
  EXPECT_TRUE(fs::is_empty(shared));
  std::vector<resource::KeptPicture> pictures;
  ASSERT_FALSE(resource::ReadKeptPictures(instead, pictures).has_value());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].cause, "quit");
  EXPECT_EQ(fs::status(instead).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
