// Every command that writes, run under a file size limit (RLIMIT_FSIZE) with
// the default action for SIGXFSZ, which would kill it: the write fails as a
// write, with its message and exit code 2, and the folder is left exactly as
// it was: the old bytes and length of a resource file, no partial file, no
// temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/qrb/import_test_support.h"
#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/png/png_file.h"

namespace {

using qrb_test::TempDir;

using qrb_test::kRecordSize;

// A PNG for picture n of the records (zeros beyond them): the picture's own
// colours in their own order, so that it is read by index, and a pattern
// that differs from every picture there.
std::string WritePicturePng(const TempDir& dir, const std::vector<resource::ImageRecord>& records,
                            size_t n) {
  resource::ImageRecord record = n < records.size() ? records[n] : resource::ImageRecord{};
  auto palette = qrb::ShownColours(record);
  std::vector<uint8_t> indices(112 * 93);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i * 7 / 5) % 16);
  std::string path = dir.file("in.png");
  EXPECT_EQ(qrb::WriteIndexedPng(path, 112, 93, indices, palette), "");
  return path;
}

struct Case {
  const char* name;
  // Puts what the command needs into the folder; returns its arguments.
  std::function<std::vector<std::string>(const TempDir&, const std::vector<resource::ImageRecord>&)>
      arrange;
  uint64_t limit;
  const char* message;
};

TEST(QrbFileSizeLimit, FailedWriteLeavesTheFolderAsItWas) {
  using Records = std::vector<resource::ImageRecord>;
  const std::vector<Case> cases = {
      {"import inside the file, cut short by the limit",
       [](const TempDir& d, const Records& r) {
         return std::vector<std::string>{"import", d.file("Resource.qrb"), "1",
                                         WritePicturePng(d, r, 1)};
       },
       kRecordSize + 1000, "(the file is as it was)"},
      {"import inside the file, wholly beyond the limit",
       [](const TempDir& d, const Records& r) {
         return std::vector<std::string>{"import", d.file("Resource.qrb"), "2",
                                         WritePicturePng(d, r, 2)};
       },
       2000, "(the file is as it was)"},
      {"import beyond the end",
       [](const TempDir& d, const Records& r) {
         return std::vector<std::string>{"import", d.file("Resource.qrb"), "20",
                                         WritePicturePng(d, r, 20)};
       },
       3 * kRecordSize + 20000, "(the file is as it was)"},
      {"new", [](const TempDir& d, const Records&) {
         return std::vector<std::string>{"new", d.file("New.qrb")};
       },
       10000, "cannot write"},
      {"sample", [](const TempDir& d, const Records&) {
         std::filesystem::create_directory(d.file("s"));
         return std::vector<std::string>{"sample", d.file("s")};
       },
       10000, "cannot write"},
      {"sheet", [](const TempDir& d, const Records&) {
         return std::vector<std::string>{"sheet", d.file("Resource.qrb"), d.file("sheet.png")};
       },
       1000, "cannot write"},
      {"export", [](const TempDir& d, const Records&) {
         return std::vector<std::string>{"export", d.file("Resource.qrb"), "1", d.file("1.png")};
       },
       200, "cannot write"},
      {"export over an existing file", [](const TempDir& d, const Records&) {
         qrb_test::WriteBytes(d.file("1.png"), {1, 2, 3});
         return std::vector<std::string>{"export", d.file("Resource.qrb"), "1", d.file("1.png"),
                                         "--force"};
       },
       200, "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto records = qrb_test::HandMadeRecords();
    qrb_test::WriteBytes(dir.file("Resource.qrb"), qrb_test::ResourceFileBytes(records));
    std::vector<std::string> arguments = c.arrange(dir, records);
    const qrb_test::FolderContents before = qrb_test::ReadFolder(dir.path());

    auto run = qrb_test::RunTool(arguments, c.limit);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(qrb_test::ReadFolder(dir.path()) == before) << "the folder changed";
  }
}

}  // namespace
