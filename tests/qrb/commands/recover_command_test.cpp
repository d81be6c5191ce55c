// qrb recover: the list of kept pictures, a kept picture put back into a
// resource file byte for byte, the contact sheet, and the mistakes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "resource/recovery/kept_index.h"
#include "resource/recovery/kept_pictures.h"
#include "tests/qrb/import_test_support.h"
#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/drawing/contact_sheet.h"
#include "tools/qrb/png/png_file.h"

namespace {

using qrb_test::Bytes;
using qrb_test::RunTool;
using qrb_test::TempDir;

using qrb_test::kRecordSize;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A resource file of the three hand-made records and a recovery folder
// keeping two pictures made from them: record 1 changed, kept as picture 2
// of the file, then record 0 changed, kept as picture 0.
struct RecoverFixture {
  TempDir dir;
  std::string path = dir.file("Resource.qrb");
  std::string folder = dir.file("kept");
  std::vector<resource::ImageRecord> records = qrb_test::HandMadeRecords();
  std::vector<resource::KeptPicture> kept;
  Bytes original = qrb_test::ResourceFileBytes(records);

  RecoverFixture() {
    qrb_test::WriteBytes(path, original);
    Keep(records[1], 2, "load", 3);
    Keep(records[0], 0, "quit", 9);
  }

  void Keep(resource::ImageRecord record, uint16_t picture, const char* cause, int colour) {
    qrb_test::PaintPlanar(record, 10, 20, colour);
    resource::KeptPicture& entry = kept.emplace_back();
    entry.time = "2026-12-22T07:44:44+0100";
    entry.source = "/home/someone/pics\twith a tab/Resource.qrb";
    entry.picture = picture;
    entry.cause = cause;
    entry.record = record;
    EXPECT_FALSE(resource::KeepPicture(folder, entry).has_value());
  }

  Bytes now() const { return qrb_test::ReadBytes(path); }
  qrb_test::ToolRun Recover(std::vector<std::string> words) const {
    words.insert(words.begin(), "recover");
    words.insert(words.end(), {"--folder", folder});
    return RunTool(words);
  }
};

TEST(QrbRecover, ListsNumberTimePictureCauseAndSource) {
  RecoverFixture f;
  const qrb_test::ToolRun run = f.Recover({});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "2 pictures kept in " + f.folder + ", oldest first:\n" +
                "0\t2026-12-22T07:44:44+0100\tpicture 2\tload\t"
                "/home/someone/pics\\x09with a tab/Resource.qrb\n"
                "1\t2026-12-22T07:44:44+0100\tpicture 0\tquit\t"
                "/home/someone/pics\\x09with a tab/Resource.qrb\n");
}

TEST(QrbRecover, PutsAKeptPictureBackByteForByte) {
  struct Case {
    std::vector<std::string> words;
    size_t kept;
    size_t record;
  };
  const Case cases[] = {
      {{"0", "FILE"}, 0, 2},       // its own number
      {{"1", "FILE"}, 1, 0},
      {{"0", "FILE", "1"}, 0, 1},  // the number given
  };
  for (const Case& c : cases) {
    RecoverFixture f;
    std::vector<std::string> words = c.words;
    words[1] = f.path;
    const qrb_test::ToolRun run = f.Recover(words);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Bytes expected = f.original;
    std::copy(f.kept[c.kept].record.bytes.begin(), f.kept[c.kept].record.bytes.end(),
              expected.begin() + static_cast<ptrdiff_t>(c.record * kRecordSize));
    EXPECT_EQ(f.now(), expected) << "kept " << c.kept << " as " << c.record;
  }
}

TEST(QrbRecover, MistakesChangeNothing) {
  RecoverFixture f;
  const std::vector<std::vector<std::string>> cases = {
      {"2", f.path},           // only 0 and 1 are kept
      {"x", f.path},
      {"-1", f.path},
      {"0", f.path, "65536"},
      {"0", f.dir.file("missing.qrb")},
      {"0"},
  };
  for (const std::vector<std::string>& words : cases) {
    const qrb_test::ToolRun run = f.Recover(words);
    EXPECT_EQ(run.exitCode, 2) << words[0];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(f.now(), f.original);
  }
  EXPECT_FALSE(qrb_test::FileExists(f.dir.file("missing.qrb")));
}

// A record whose index line was lost (a stop between the two renames):
// listed as such, and put back only as a picture number given.
TEST(QrbRecover, AKeptPictureWithoutItsIndexLineNeedsAPictureNumber) {
  RecoverFixture f;
  const std::string keptFile = f.folder + "/Resource.qrb";
  const resource::ImageRecord lost = f.records[2];
  qrb_test::WriteBytes(keptFile,
                       qrb_test::ReadBytes(keptFile) + qrb_test::ResourceFileBytes({lost}));
  const qrb_test::ToolRun list = f.Recover({});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("\n2\t(not in the index)\n"), std::string::npos) << list.out;

  const qrb_test::ToolRun refused = f.Recover({"2", f.path});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("give PICTURE"), std::string::npos) << refused.err;
  EXPECT_EQ(f.now(), f.original);

  const qrb_test::ToolRun put = f.Recover({"2", f.path, "0"});
  EXPECT_EQ(put.exitCode, 0) << put.err;
  Bytes expected = f.original;
  std::copy(lost.bytes.begin(), lost.bytes.end(), expected.begin());
  EXPECT_EQ(f.now(), expected);
}

TEST(QrbRecover, SheetShowsTheKeptPictures) {
  RecoverFixture f;
  const std::string sheet = f.dir.file("kept.png");
  const qrb_test::ToolRun run = f.Recover({"--sheet", sheet});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  qrb::PngImage image;
  ASSERT_EQ(qrb::ReadPng(sheet, 4096, 4096, image), "");
  const qrb::SheetSize size = qrb::ContactSheetSize(2);
  EXPECT_EQ(image.width, size.width);
  EXPECT_EQ(image.height, size.height);
}

// A sheet never costs a file: one already there is replaced only with
// --force, and the kept pictures' own file never.
TEST(QrbRecover, SheetReplacesAFileOnlyWithForceAndNeverTheKeptFile) {
  struct Case {
    const char* what;
    bool keptFile;
    bool force;
    bool written;
    const char* error;
  };
  const Case cases[] = {
      {"an existing PNG", false, false, false, "already exists and is left as it is (--force replaces it)"},
      {"an existing PNG with --force", false, true, true, ""},
      {"the kept pictures' file with --force", true, true, false, "Resource.qrb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecoverFixture f;
    const std::string target = c.keptFile ? f.folder + "/Resource.qrb" : f.dir.file("old.png");
    if (!c.keptFile) qrb_test::WriteBytes(target, {1, 2, 3});
    const Bytes before = qrb_test::ReadBytes(target);
    std::vector<std::string> words = {"--sheet", target};
    if (c.force) words.push_back("--force");
    const qrb_test::ToolRun run = f.Recover(words);
    if (c.written) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      qrb::PngImage image;
      EXPECT_EQ(qrb::ReadPng(target, 4096, 4096, image), "");
    } else {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
      EXPECT_EQ(qrb_test::ReadBytes(target), before);
    }
  }
}

// A stored path is shown with every byte outside printable text as \xNN,
// so it can neither reach the terminal as a control sequence nor forge a
// line of the list.
TEST(QrbRecover, StoredTextIsShownPrintable) {
  RecoverFixture f;
  resource::KeptPicture odd = f.kept[0];
  odd.source = "/a\nb\x1b[2J/\x7f\xc3\xa9/Resource.qrb";
  odd.cause = "unsaved";
  odd.run = "42-1-2";
  ASSERT_FALSE(resource::KeepStanding(f.folder, odd).has_value());
  const qrb_test::ToolRun run = f.Recover({});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\n2\t2026-12-22T07:44:44+0100\tpicture 2\tunsaved\t"
                         "/a\\x0ab\\x1b[2J/\\x7f\\xc3\\xa9/Resource.qrb\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;
}

// Every qrb write refuses the recovery folder's own files, whichever way
// it is named, and the folder stays as it was.
TEST(QrbRecover, NoWriteTouchesTheRecoveryFolder) {
  RecoverFixture f;
  const std::string png = f.dir.file("in.png");
  ASSERT_EQ(RunTool({"export", f.path, "0", png}).exitCode, 0);
  const std::string link = f.dir.file("linked.qrb");
  ASSERT_EQ(::link((f.folder + "/Resource.qrb").c_str(), link.c_str()), 0);
  const std::string k = f.folder;
  const std::vector<std::vector<std::string>> cases = {
      {"recover", "0", k + "/Resource.qrb", "1", "--folder", k},
      {"recover", "0", k, "1", "--folder", k},
      {"recover", "--sheet", k + "/index.txt", "--force", "--folder", k},
      {"recover", "--sheet", k + "/Resource.qrb", "--force", "--folder", k},
      {"sheet", f.path, k + "/Resource.qrb", "--force"},
      {"sheet", f.path, k + "/lock", "--force"},
      {"export", f.path, "0", k + "/index.txt", "--force"},
      {"export", f.path, "0", k + "/Resource.qrb.new", "--force"},
      {"import", k + "/Resource.qrb", "0", png},
      {"import", k, "0", png},
      {"new", k + "/index.txt.new"},
      {"sample", k},
      {"import", link, "0", png},  // the same file under another name
  };
  setenv("QRB_RECOVERY", k.c_str(), 1);
  const qrb_test::FolderContents before = qrb_test::ReadFolder(k);
  const Bytes linked = qrb_test::ReadBytes(link);
  for (const std::vector<std::string>& words : cases) {
    std::string said;
    for (const std::string& word : words) said += word + " ";
    SCOPED_TRACE(said);
    const qrb_test::ToolRun run = RunTool(words);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.err.find("recovery folder's own files"), std::string::npos) << run.err;
    EXPECT_EQ(qrb_test::ReadFolder(k), before);
  }
  unsetenv("QRB_RECOVERY");
  EXPECT_EQ(qrb_test::ReadBytes(link), linked);
}

// The person's own recovery folder stays out of every write also when a
// run turns keeping off and its index has lost the mark: its files are
// known by their place, not by what they hold.
TEST(QrbRecover, NoWriteTouchesTheDefaultFolderWhateverQrbRecoverySays) {
  RecoverFixture f;
  const std::string png = f.dir.file("in.png");
  ASSERT_EQ(RunTool({"export", f.path, "0", png}).exitCode, 0);
  const std::string state = f.dir.file("state");
  const std::string k = state + "/EditQRB/recovery";
  std::filesystem::create_directories(k);
  qrb_test::WriteBytes(k + "/Resource.qrb", f.original);
  const std::string unmarked = "a line that lost its mark\n";
  qrb_test::WriteBytes(k + "/index.txt", Bytes(unmarked.begin(), unmarked.end()));
  const std::vector<std::vector<std::string>> cases = {
      {"import", k + "/Resource.qrb", "0", png},
      {"export", f.path, "0", k + "/index.txt", "--force"},
      {"sheet", f.path, k + "/Resource.qrb", "--force"},
  };
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  setenv("QRB_RECOVERY", "off", 1);
  const qrb_test::FolderContents before = qrb_test::ReadFolder(k);
  for (const std::vector<std::string>& words : cases) {
    SCOPED_TRACE(words[0] + " " + words[3]);
    const qrb_test::ToolRun run = RunTool(words);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.err.find("recovery folder's own files"), std::string::npos) << run.err;
    EXPECT_EQ(qrb_test::ReadFolder(k), before);
  }
  unsetenv("QRB_RECOVERY");
  unsetenv("XDG_STATE_HOME");
}

// A folder that is not a recovery folder, or a damaged one, is said to be
// so in one line.
TEST(QrbRecover, AFolderThatIsNoneOrDamagedIsSaidSo) {
  RecoverFixture f;
  struct Case {
    const char* what;
    std::string index;
    const char* said;
  };
  const std::string marked = qrb_test::ReadBytes(f.folder + "/index.txt").empty()
                                 ? std::string()
                                 : std::string(resource::kKeptIndexMarker) + "\n";
  const Case cases[] = {
      {"notes", "my notes\n", "is not a recovery folder"},
      {"a line that is none", marked + "x\n", "is a damaged recovery folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qrb_test::WriteBytes(f.folder + "/index.txt", Bytes(c.index.begin(), c.index.end()));
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{}, {"0", f.path}}) {
      const qrb_test::ToolRun run = f.Recover(words);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
      EXPECT_EQ(f.now(), f.original);
    }
  }
}

TEST(QrbRecover, NothingKeptIsSaidSo) {
  TempDir dir;
  const qrb_test::ToolRun run = RunTool({"recover", "--folder", dir.path()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "no pictures kept in " + dir.path() + "\n");
}

}  // namespace
