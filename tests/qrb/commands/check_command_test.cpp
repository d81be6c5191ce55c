// qrb check: each kind of doubtful content is found and named, and a clean
// file passes.
#include <gtest/gtest.h>

#include "tests/qrb/qrb_test_support.h"

namespace {

using qrb_test::RunTool;

// Runs the check command on a good file of three records, then on copies spoiled in one way or in
// several. Each run gets its own temporary directory, and the bytes are put together in memory
// before they are written there. Exit code 0 goes with no findings, 1 with one or more.
TEST(QrbCheck, CleanFilePasses) {
  qrb_test::TempDir dir;
  std::string path = dir.file("Resource.qrb");
  qrb_test::WriteBytes(path, qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords()));
  auto run = RunTool({"check", path});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, path + ": 3 records, no problems found\n");
}

TEST(QrbCheck, FlagsEachKindOfProblem) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything. It works on the
    // bytes of the whole file, which lets a case change the file's length as well as a record.
    void (*spoil)(qrb_test::Bytes&);
    std::string finding;
  };
  // Record n starts at n * 5537. Words are stored low byte first: setting byte 1 of record 2 adds
  // 256 to its 105, giving 361.
  const std::vector<Case> cases = {
      {"trailing bytes", [](qrb_test::Bytes& b) { b.resize(b.size() + 100, 0); },
       "size 16711 bytes is not a whole number of records: 3 records of 5537 bytes and 100 bytes "
       "more"},
      {"cut short", [](qrb_test::Bytes& b) { b.resize(b.size() - 1); },
       "2 records of 5537 bytes and 5536 bytes more"},
      {"type word 0", [](qrb_test::Bytes& b) { b[5537 + 0] = 0; },
       "record 1: type word 0 is neither 105 (Norm) nor 112 (Over)"},
      {"type word with a high byte",
       [](qrb_test::Bytes& b) { b[2 * 5537 + 1] = 1; },
       "record 2: type word 361 is neither"},
      {"level above 63",
       [](qrb_test::Bytes& b) { b[5537 + 5300 + 6 * 4 + 4] = 64; },  // colour 10's green
       "record 1: custom colour 10 has levels 0 64 0 (red green blue) above 63; it shows and "
       "saves as 0 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qrb_test::TempDir dir;
    std::string path = dir.file("Resource.qrb");
    qrb_test::Bytes bytes = qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords());
    c.spoil(bytes);
    qrb_test::WriteBytes(path, bytes);
    auto run = RunTool({"check", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find(c.finding), std::string::npos) << run.out;
    // Pins the count too: one spoiled spot must not give a second finding.
    EXPECT_NE(run.out.find(": 1 problem found\n"), std::string::npos) << run.out;
  }
}

TEST(QrbCheck, CountsEveryFinding) {
  qrb_test::TempDir dir;
  auto records = qrb_test::HandMadeRecords();
  records[0].bytes[0] = 1;
  qrb_test::SetCustomWords(records[2], 0, 252, 252, 252);
  // Two bad colours in one record count separately; with the type word and the extra byte that
  // makes 4.
  qrb_test::SetCustomWords(records[2], 1, 64, 0, 0);
  std::string path = dir.file("Resource.qrb");
  qrb_test::Bytes bytes = qrb_test::ResourceFileBytes(records);
  bytes.push_back(0);
  qrb_test::WriteBytes(path, bytes);
  auto run = RunTool({"check", path});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find(": 4 problems found\n"), std::string::npos) << run.out;
}

}  // namespace
