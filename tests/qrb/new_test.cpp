// qrb new: a file of zero records, never over an existing one.
#include <gtest/gtest.h>

#include "tests/qrb/qrb_test_support.h"

namespace {

using qrb_test::RunTool;

TEST(QrbNew, MakesZeroRecords) {
  struct Case {
    std::vector<std::string> options;
    size_t records;
  };
  // Without options the file must hold 151 records, 836087 bytes. For 0 records the content check
  // passes trivially, but ReadBytes throws if no file was made, so an empty file must still exist.
  for (const Case& c : std::vector<Case>{{{}, 151}, {{"--records", "3"}, 3}, {{"--records", "0"}, 0}}) {
    qrb_test::TempDir dir;
    std::vector<std::string> arguments = {"new", dir.file("Resource.qrb")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    auto run = RunTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    qrb_test::Bytes bytes = qrb_test::ReadBytes(dir.file("Resource.qrb"));
    EXPECT_EQ(bytes.size(), c.records * 5537);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));
  }
}

TEST(QrbNew, RefusesToOverwrite) {
  qrb_test::TempDir dir;
  std::string path = dir.file("Resource.qrb");
  // Nonzero bytes, fewer than one record, make even a partial overwrite with zeros visible.
  qrb_test::WriteBytes(path, {1, 2, 3});
  auto run = RunTool({"new", path});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("already exists and is left as it is"), std::string::npos) << run.err;
  EXPECT_EQ(qrb_test::ReadBytes(path), (qrb_test::Bytes{1, 2, 3}));
}

TEST(QrbNew, FailedCreationLeavesNoFile) {
  qrb_test::TempDir dir;
  std::string path = dir.file("Resource.qrb");
  // The 10000-byte limit has room for one record of 5537 bytes but not two, so the default size
  // fails part-way through. Exit code 2 also shows that the tool reported the failure itself and
  // was not ended by SIGXFSZ.
  auto run = RunTool({"new", path}, 10000);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  EXPECT_FALSE(qrb_test::FileExists(path));
}

}  // namespace
