// qrb info: records, types, custom colours and colour counts, as text and
// as JSON that a script can parse.
#include <gtest/gtest.h>

#include "tests/qrb/qrb_test_support.h"

namespace {

using qrb_test::RunTool;
using qrb_test::TempDir;

// Runs the info command on small files and looks for the facts in its text and JSON output.
// WriteFixture supplies a file with one unknown type and, if asked, trailing bytes. ParsesAsJson
// hands saved output to Python's JSON parser, which judges the syntax only, so the tests search
// the text for the values themselves. Odd content is reported with exit code 0; only a record that
// does not exist gives 2.
std::string WriteFixture(const TempDir& dir, const qrb_test::Bytes& extra = {}) {
  auto records = qrb_test::HandMadeRecords();
  records[2].bytes[0] = 7;  // a type the editor does not know
  qrb_test::Bytes bytes = qrb_test::ResourceFileBytes(records);
  bytes.insert(bytes.end(), extra.begin(), extra.end());
  std::string path = dir.file("Resource.qrb");
  qrb_test::WriteBytes(path, bytes);
  return path;
}

bool ParsesAsJson(const std::string& jsonPath) {
  // json.tool exits with 0 only if the whole file parses. It reads a file, so the tests save the
  // tool's output first.
  return qrb_test::RunProgram({QRB_PYTHON, "-m", "json.tool", jsonPath}) == 0;
}

TEST(QrbInfo, TextNamesTypesColoursAndCounts) {
  TempDir dir;
  std::string path = WriteFixture(dir, qrb_test::Bytes(10, 0));
  auto run = RunTool({"info", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(": 3 records, 10 trailing bytes\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("record 0: Norm\n"), std::string::npos);
  EXPECT_NE(run.out.find("record 1: Over\n"), std::string::npos);
  EXPECT_NE(run.out.find("record 2: 7\n"), std::string::npos);
  // Record 0: custom colours in the order 8, 4, 12, 2, 10, red green blue.
  EXPECT_NE(run.out.find("custom colours (red green blue): 8 = 63 32 0, 4 = 50 10 5, "
                         "12 = 63 63 40, 2 = 12 0 24, 10 = 33 44 55\n"),
            std::string::npos)
      << run.out;
  // Sixteen columns of 7 pixels over 93 rows: 651 pixels of every colour.
  std::string counts = "pixels of colours 0 to 15:";
  // 7 * 93 = 651, and sixteen times that is 10416, every pixel of a 112 x 93 picture. The newline
  // in the search below rules out a seventeenth count.
  for (int v = 0; v < 16; ++v) counts += " 651";
  EXPECT_NE(run.out.find(counts + "\n"), std::string::npos);
}

TEST(QrbInfo, OneRecordAndLevelsAbove63) {
  TempDir dir;
  auto records = qrb_test::HandMadeRecords();
  // Entry 2 is colour 12. The high byte 3 is dropped, so the green word prints as 65. What shows
  // is the low six bits: 84 gives 20 and 65 gives 1.
  qrb_test::SetCustomWords(records[1], 2, 84, 0x0300 | 65, 1);
  std::string path = dir.file("Resource.qrb");
  qrb_test::WriteBytes(path, qrb_test::ResourceFileBytes(records));
  auto run = RunTool({"info", path, "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Record 1 is read alone, but the file's records are all counted.
  EXPECT_EQ(run.out.rfind(path + ": 3 records, 0 trailing bytes\n", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find("record 0"), std::string::npos);
  EXPECT_NE(run.out.find("12 = 84 65 1 (shows 20 1 1)"), std::string::npos) << run.out;

  // Numbering starts at 0, so 3 is the first number past the end of three records.
  auto missing = RunTool({"info", path, "3"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("has no record 3 (it holds 3 whole records)"), std::string::npos);
}

TEST(QrbInfo, JsonParsesAndHoldsTheFacts) {
  // Skipping leaves the test at once, so without Python the searches further down do not run
  // either.
  if (std::string(QRB_PYTHON).empty()) GTEST_SKIP() << "python3 not found";
  TempDir dir;
  std::string path = WriteFixture(dir, qrb_test::Bytes(5, 0));
  auto run = RunTool({"info", "--json", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string jsonPath = dir.file("info.json");
  qrb_test::WriteBytes(jsonPath, qrb_test::Bytes(run.out.begin(), run.out.end()));
  EXPECT_TRUE(ParsesAsJson(jsonPath)) << run.out;
  EXPECT_NE(run.out.find("\"records\": 3"), std::string::npos);
  EXPECT_NE(run.out.find("\"trailingBytes\": 5"), std::string::npos);
  EXPECT_NE(run.out.find("\"type\": \"Over\""), std::string::npos);
  // The type stays a string in JSON even when it is a bare number; typeWord carries the numeric
  // value.
  EXPECT_NE(run.out.find("\"type\": \"7\""), std::string::npos);
  EXPECT_NE(run.out.find("\"typeWord\": 112"), std::string::npos);
  EXPECT_NE(run.out.find("\"pixelCounts\": [651, 651,"), std::string::npos) << run.out;
}

TEST(QrbInfo, JsonStaysValidForAwkwardFileNames) {
  if (std::string(QRB_PYTHON).empty()) GTEST_SKIP() << "python3 not found";
  TempDir dir;
  // JSON allows no bare quote, backslash or control character inside a string, and the parser
  // needs valid UTF-8. Each name but the last breaks one of these if copied as it is; the last is
  // valid UTF-8 and must stay parseable.
  for (std::string name : {"quote\"back\\slash.qrb", "tab\there.qrb", "bad\xff\xfe utf8.qrb",
                           "caf\xc3\xa9.qrb"}) {
    SCOPED_TRACE(name);
    std::string path = dir.file(name);
    // One record of zeros is enough. Its type word 0 is a finding for check, but info just reports
    // it and succeeds.
    qrb_test::WriteBytes(path, qrb_test::Bytes(5537, 0));
    auto run = RunTool({"info", "--json", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string jsonPath = dir.file("info.json");
    qrb_test::WriteBytes(jsonPath, qrb_test::Bytes(run.out.begin(), run.out.end()));
    EXPECT_TRUE(ParsesAsJson(jsonPath)) << run.out;
  }
}

TEST(QrbInfo, EmptyFileHasNoRecords) {
  TempDir dir;
  std::string path = dir.file("Resource.qrb");
  qrb_test::WriteBytes(path, {});
  auto run = RunTool({"info", path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Compares the whole output, so no record line may follow the summary.
  EXPECT_EQ(run.out, path + ": 0 records, 0 trailing bytes\n");
}

}  // namespace
