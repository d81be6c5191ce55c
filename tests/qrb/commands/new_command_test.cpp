// qrb new: a file of blank pictures that check finds clean, made with its
// folders, never over an existing file.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/qrb/qrb_test_support.h"

namespace {

using qrb_test::RunTool;

// Type Norm, every pixel colour 0, custom colours 8, 4, 12, 2 and 10 as the
// built-in palette shows them (colour 12 is stored 212 208 144).
resource::ImageRecord BlankRecord() {
  resource::ImageRecord record;
  // 105 fits in one byte, so the rest of the record stays as the default constructor makes it.
  record.bytes[0] = 105;
  // The slots follow the order 8, 4, 12, 2, 10, so slot 2, the one with unequal words, is colour
  // 12.
  qrb_test::SetCustomWords(record, 0, 30, 30, 30);
  qrb_test::SetCustomWords(record, 1, 20, 20, 20);
  qrb_test::SetCustomWords(record, 2, 20, 16, 16);
  qrb_test::SetCustomWords(record, 3, 28, 28, 28);
  qrb_test::SetCustomWords(record, 4, 38, 38, 38);
  return record;
}

TEST(QrbNew, MakesBlankNormPicturesThatCheckPasses) {
  struct Case {
    std::vector<std::string> options;
    size_t records;
  };
  // The empty option list pins the default of 151 pictures; the other two cases show --records
  // replacing it.
  for (const Case& c : std::vector<Case>{{{}, 151}, {{"--records", "3"}, 3}, {{"--records", "1"}, 1}}) {
    SCOPED_TRACE(c.records);
    qrb_test::TempDir dir;
    std::string path = dir.file("Resource.qrb");
    std::vector<std::string> arguments = {"new", path};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    auto run = RunTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Comparing every byte fixes the length too: 3 records must make exactly 3 * 5537 = 16611
    // bytes.
    EXPECT_EQ(qrb_test::ReadBytes(path),
              qrb_test::ResourceFileBytes(std::vector<resource::ImageRecord>(c.records, BlankRecord())));
    auto check = RunTool({"check", path});
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_EQ(check.out, path + ": " + std::to_string(c.records) + " records, no problems found\n");
  }
}

TEST(QrbNew, MakesTheFoldersOnTheWay) {
  qrb_test::TempDir dir;
  // The temporary folder starts without a or a/b, so two levels have to be made before the file
  // can be.
  std::string path = dir.file("a/b/Resource.qrb");
  auto run = RunTool({"new", path, "--records", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One record is the whole file: 5537 bytes.
  EXPECT_EQ(qrb_test::ReadBytes(path).size(), 5537u);
}

// A folder gets its Resource.qrb, or is refused when it holds one in any case.
TEST(QrbNew, FolderGetsItsResourceFile) {
  qrb_test::TempDir dir;
  auto run = RunTool({"new", dir.path(), "--records", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, dir.file("Resource.qrb") + ": 1 blank pictures written\n");
  EXPECT_EQ(qrb_test::ReadBytes(dir.file("Resource.qrb")).size(), 5537u);

  qrb_test::TempDir other;
  // Where file names are case-sensitive, looking only for the exact name Resource.qrb would miss
  // this file.
  qrb_test::WriteBytes(other.file("RESOURCE.QRB"), {7});
  run = RunTool({"new", other.path()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(other.file("RESOURCE.QRB") + ": it already exists"), std::string::npos)
      << run.err;
  // A refusal must not leave a second resource file beside the first.
  EXPECT_FALSE(qrb_test::FileExists(other.file("Resource.qrb")));
}

TEST(QrbNew, RefusesToOverwrite) {
  qrb_test::TempDir dir;
  std::string path = dir.file("Resource.qrb");
  // Three bytes are no whole record, so the refusal cannot depend on the old file being a valid
  // one.
  qrb_test::WriteBytes(path, {1, 2, 3});
  auto run = RunTool({"new", path});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("already exists and is left as it is"), std::string::npos) << run.err;
  EXPECT_EQ(qrb_test::ReadBytes(path), (qrb_test::Bytes{1, 2, 3}));
}

}  // namespace
