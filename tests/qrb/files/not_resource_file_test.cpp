// What is plainly not a resource file (a PNG, a text) is named as such by
// info and check and refused by every command that writes into it, byte for
// byte untouched, unless --force-file insists; the other wrong inputs each
// get their own line and exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/qrb/import_test_support.h"
#include "tests/qrb/qrb_test_support.h"

namespace {

using qrb_test::Bytes;
using qrb_test::RunTool;

struct Case {
  std::vector<std::string> arguments;  // "T" is the file at fault, "P" a good PNG
  int exitCode;
  std::string line;  // the one line on standard error, or on standard output
};

// A fixture of a 962-byte PNG-like file, a 6-byte text, a good PNG, a
// kept picture and a folder.
struct Files {
  qrb_test::TempDir dir;
  std::string png = dir.file("pic.png");
  std::string text = dir.file("text.txt");
  std::string good = dir.file("good.png");
  std::string kept = dir.file("kept");

  Files() {
    Bytes bytes(962, 7);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::copy(std::begin(signature), std::end(signature), bytes.begin());
    qrb_test::WriteBytes(png, bytes);
    qrb_test::WriteBytes(text, Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    const std::string resource = dir.file("Resource.qrb");
    qrb_test::WriteBytes(resource, qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords()));
    EXPECT_EQ(RunTool({"export", resource, "0", good}).exitCode, 0);
    std::filesystem::create_directory(kept);
  }

  std::vector<std::string> Words(const std::vector<std::string>& arguments, const std::string& target) const {
    std::vector<std::string> words;
    for (const std::string& word : arguments) {
      words.push_back(word == "T" ? target : word == "P" ? good : word == "K" ? kept : word);
    }
    return words;
  }
};

TEST(QrbNotResourceFile, IsNamedByInfoAndCheckAndRefusedByEveryWrite) {
  Files f;
  const std::string pngWhy =
      "its size, 962 bytes, is not a whole number of 5537-byte records and its first type "
      "word, 20617, is neither 105 nor 112";
  const std::string textWhy =
      "its size, 6 bytes, is not a whole number of 5537-byte records and its first type "
      "word, 25960, is neither 105 nor 112";
  const std::string refused = "T: it is not a resource file (";
  const Case cases[] = {
      {{"info", "T"}, 2, "T is not a resource file: "},
      {{"info", "T", "0", "--json"}, 2, "T is not a resource file: "},
      {{"check", "T"}, 1, "T: not a resource file: "},
      {{"import", "T", "3", "P", "--nearest"}, 2, refused},
      {{"import", "T", "0", "P"}, 2, refused},
      {{"recover", "0", "T", "1", "--folder", "K"}, 2, "no pictures are kept"},
  };
  for (const std::string& target : {f.png, f.text}) {
    const std::string why = target == f.png ? pngWhy : textWhy;
    const Bytes before = qrb_test::ReadBytes(target);
    for (const Case& c : cases) {
      const std::vector<std::string> words = f.Words(c.arguments, target);
      SCOPED_TRACE(testing::PrintToString(words));
      const qrb_test::ToolRun run = RunTool(words);
      EXPECT_EQ(run.exitCode, c.exitCode);
      std::string line = c.line;
      if (line.starts_with("T")) line = target + line.substr(1);
      const std::string& said = c.arguments[0] == "check" ? run.out : run.err;
      EXPECT_NE(said.find(line), std::string::npos) << said;
      if (c.arguments[0] != "recover") {
        EXPECT_NE(said.find(why), std::string::npos) << said;
      }
      const bool check = c.arguments[0] == "check";  // its line, then the count
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), check ? 2 : 1) << said;
      EXPECT_EQ(qrb_test::ReadBytes(target), before);
    }
  }
}

TEST(QrbNotResourceFile, ForceFileWritesIntoItAllTheSame) {
  Files f;
  const qrb_test::ToolRun run = RunTool({"import", f.text, "0", f.good, "--colours", "--force-file"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(qrb_test::ReadBytes(f.text).size(), 5537u);
}

// Files the programs wrote or can use are never taken for something else:
// a file cut short, one of zeros cut short, and an empty one.
TEST(QrbNotResourceFile, DoubtfulResourceFilesAreStillTaken) {
  Files f;
  Bytes cut = qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords());
  cut.resize(cut.size() - 100);
  const std::pair<const char*, Bytes> files[] = {
      {"cut short", cut}, {"zeros cut short", Bytes(5537 + 9, 0)}, {"empty", Bytes{}}};
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    const std::string path = f.dir.file("doubtful.qrb");
    qrb_test::WriteBytes(path, bytes);
    EXPECT_EQ(RunTool({"info", path}).exitCode, 0);
    const qrb_test::ToolRun run = RunTool({"import", path, "0", f.good, "--colours"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
}

TEST(QrbWrongInput, EachCaseHasItsOwnLine) {
  Files f;
  const std::string resource = f.dir.file("Resource.qrb");
  const Bytes before = qrb_test::ReadBytes(resource);
  const std::string missing = f.dir.file("missing");
  const Case cases[] = {
      {{"import", resource, "0", f.kept}, 2, f.kept + ": it is a folder, not a PNG file"},
      {{"recover", "--folder", missing}, 2, "cannot look in " + missing + ": no such folder"},
      {{"recover", "--folder", f.good}, 2, "cannot look in " + f.good + ": it is not a folder"},
      {{"recover", "0", resource, "--folder", missing}, 2, "no such folder"},
      {{"new", f.dir.file("new.qrb"), "--records", "0"}, 2,
       "--records must be a whole number from 1 to 65536"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const qrb_test::ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(qrb_test::ReadBytes(resource), before);
  }
  EXPECT_FALSE(qrb_test::FileExists(f.dir.file("new.qrb")));
}

}  // namespace
