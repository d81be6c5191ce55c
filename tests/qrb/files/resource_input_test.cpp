// Which file the commands that read a resource file take: a regular file as
// named, or in a folder the Resource.qrb the programs would open there; a
// FIFO or a device is refused at once, without waiting for a writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/png/png_file.h"

namespace {

using qrb_test::RunTool;
using qrb_test::TempDir;

// Every command that reads a resource file, with what else it needs.
std::vector<std::vector<std::string>> ReadingCommands(const TempDir& dir, const std::string& file) {
  std::vector<uint8_t> indices(112 * 93, 1);
  auto palette = qrb::ShownColours(qrb_test::HandMadeRecords()[0]);
  EXPECT_EQ(qrb::WriteIndexedPng(dir.file("in.png"), 112, 93, indices, palette), "");
  return {{"info", file},
          {"check", file},
          {"export", file, "0", dir.file("out.png")},
          {"export", file, "--all", dir.file("all")},
          {"import", file, "0", dir.file("in.png")},
          {"sheet", file, dir.file("sheet.png")}};
}

TEST(QrbResourceInput, FifoAndDeviceAreRefusedWithoutWaiting) {
  TempDir dir;
  std::string fifo = dir.file("Resource.qrb");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  for (const std::string& file : {fifo, std::string("/dev/zero")}) {
    for (const auto& arguments : ReadingCommands(dir, file)) {
      SCOPED_TRACE(testing::PrintToString(arguments));
      auto run = RunTool(arguments);
      EXPECT_FALSE(run.timedOut) << "it waited on the file";
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(run.err, "qrb " + arguments[0] + ": " + file + " is not a regular file\n");
    }
  }
}

// The folder's file in the programs' spelling rule: of Resource.qrb and
// Resource.QRB, the first in byte order.
TEST(QrbResourceInput, FolderStandsForItsResourceFile) {
  TempDir dir;
  std::string folder = dir.file("pics");
  std::filesystem::create_directory(folder);
  auto records = qrb_test::HandMadeRecords();
  const qrb_test::Bytes chosen = qrb_test::ResourceFileBytes(records);
  const qrb_test::Bytes other = qrb_test::ResourceFileBytes({records[0]});
  qrb_test::WriteBytes(folder + "/Resource.QRB", chosen);
  qrb_test::WriteBytes(folder + "/Resource.qrb", other);

  for (const auto& arguments : ReadingCommands(dir, folder)) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    auto run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind(folder + "/Resource.QRB: ", 0), 0u) << run.out;
  }
  // The import went into the file chosen, the other is as it was.
  EXPECT_EQ(qrb_test::ReadBytes(folder + "/Resource.QRB").size(), chosen.size());
  EXPECT_NE(qrb_test::ReadBytes(folder + "/Resource.QRB"), chosen);
  EXPECT_EQ(qrb_test::ReadBytes(folder + "/Resource.qrb"), other);
  EXPECT_EQ(RunTool({"info", folder + "/"}).out.rfind(folder + "/Resource.QRB: ", 0), 0u);
}

TEST(QrbResourceInput, FolderWithoutAResourceFileNamesTheFileMissing) {
  TempDir dir;
  auto run = RunTool({"info", dir.path()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "qrb info: cannot open " + dir.file("Resource.qrb") +
                         ": No such file or directory\n");
}

}  // namespace
