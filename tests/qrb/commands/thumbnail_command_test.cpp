// qrb thumbnail: the PNG written and replaced, holding the thumbnail of the
// first pictures, read from them alone; a damaged file or a bad size writes
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/drawing/thumbnail.h"
#include "tools/qrb/png/png_file.h"

namespace {

using qrb_test::RunTool;

// Each test gets its own folder holding a resource file of six pictures. The PNG at out_ does not
// exist until the test or the tool writes it, which lets a test check that nothing was written.
class QrbThumbnailCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    qrb_test::WriteBytes(file_, qrb_test::ResourceFileBytes(qrb_test::PlainRecords(6)));
  }

  // Reads back the tool's PNG; an empty string from ReadPng means success. EXPECT is used because
  // gtest's ASSERT macros cannot stand in a function that returns a value.
  qrb::PngImage Written(uint32_t limit) const {
    qrb::PngImage image;
    EXPECT_EQ(qrb::ReadPng(out_, limit, limit, image), "");
    return image;
  }

  // Must stay declared before file_ and out_: members are initialised in declaration order, and
  // both paths are built from it.
  qrb_test::TempDir dir_;
  const std::string file_ = dir_.file("pictures.qrb");
  const std::string out_ = dir_.file("thumbnail.png");
};

TEST_F(QrbThumbnailCommand, WritesThePngAndReplacesAnOldOne) {
  // These bytes are no PNG, so decoding the result later proves the old content was replaced, here
  // without any --force.
  qrb_test::WriteBytes(out_, {1, 2, 3});
  auto run = RunTool({"thumbnail", file_, out_, "128"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Success is silent on both streams.
  EXPECT_EQ(run.out + run.err, "");
  const qrb::PngImage image = Written(128);
  EXPECT_EQ(image.width, 128u);
  // This fits the 112 by 93 shape of a picture: 128 * 93 / 112 is about 106.3.
  EXPECT_EQ(image.height, 106u);

  run = RunTool({"thumbnail", file_, out_});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Written(128).width, 128u) << "the size unless told";
}

// The PNG shows the thumbnail's colours, written indexed or not.
TEST_F(QrbThumbnailCommand, PngHoldsTheThumbnail) {
  // Replaces the plain pictures from SetUp, so that the tool reads the same records the expected
  // thumbnail is drawn from.
  qrb_test::WriteBytes(file_, qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords()));
  // One size is below a picture's own width of 112 and one above it.
  for (uint32_t size : {100u, 512u}) {
    SCOPED_TRACE(size);
    auto run = RunTool({"thumbnail", file_, out_, std::to_string(size)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const qrb::RgbCanvas expected = qrb::RenderThumbnail(qrb_test::HandMadeRecords(), size);
    const qrb::PngImage image = Written(size);
    ASSERT_EQ(image.width, expected.width());
    ASSERT_EQ(image.height, expected.height());
    for (uint32_t y = 0; y < image.height; ++y) {
      for (uint32_t x = 0; x < image.width; ++x) {
        // Counts pixels, not samples. In a 100-wide image, (5, 2) is pixel 205: sample 205 when
        // indexed, samples 615 to 617 when not.
        const size_t at = size_t{y} * image.width + x;
        const qrb::Rgb8 colour =
            image.indexed ? image.palette.at(image.samples[at])
                          : qrb::Rgb8{image.samples[3 * at], image.samples[3 * at + 1],
                                      image.samples[3 * at + 2]};
        ASSERT_EQ(colour, expected.at(x, y)) << x << ", " << y;
      }
    }
  }
}

// Only the first pictures are read, so a file far too large for the other
// commands still gets its thumbnail at once.
TEST_F(QrbThumbnailCommand, ReadsOnlyTheFirstPictures) {
  // Grows the file to 4 GiB; the six pictures stay at its start and the added part reads as zeros.
  ASSERT_EQ(truncate(file_.c_str(), off_t{1} << 32), 0);
  auto run = RunTool({"thumbnail", file_, out_, "64"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Written(64).width, 64u);
  EXPECT_EQ(RunTool({"info", file_}).exitCode, 2) << "info reads the whole file";
}

TEST_F(QrbThumbnailCommand, RefusesADamagedFileOrABadSizeAndWritesNothing) {
  struct Case {
    std::string name;
    qrb_test::Bytes bytes;  // the file's; ignored for a folder
    std::vector<std::string> arguments;
    std::string message;
  };
  // Rewritten with the case's bytes on every round, so no case sees what an earlier one left.
  const std::string damaged = dir_.file("damaged.qrb");
  const std::string folder = dir_.file("folder");
  // The edges are tried from outside: 5536 bytes is one short of a record, and 0 and 4097 lie just
  // beyond the allowed sizes.
  const std::vector<Case> cases = {
      {"empty", {}, {damaged, out_}, "damaged.qrb holds no whole picture (0 bytes)"},
      {"cut short in its first picture", qrb_test::Bytes(5536, 7), {damaged, out_},
       "damaged.qrb holds no whole picture (5536 bytes)"},
      {"missing", {}, {dir_.file("missing.qrb"), out_}, "missing.qrb"},
      {"a folder without a resource file", {}, {folder, out_}, "folder/Resource.qrb"},
      {"size 0", {}, {file_, out_, "0"}, "SIZE must be a whole number from 1 to 4096"},
      {"size 4097", {}, {file_, out_, "4097"}, "SIZE must be a whole number from 1 to 4096"},
      {"the file itself", {}, {file_, file_}, "it is the resource file being read"},
  };
  // Left empty, so the message has to name the Resource.qrb looked for inside it.
  mkdir(folder.c_str(), 0755);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qrb_test::WriteBytes(damaged, c.bytes);
    std::vector<std::string> arguments = {"thumbnail"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    auto run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // prefix.
    EXPECT_EQ(run.err.rfind("qrb thumbnail: ", 0), 0u) << run.err;
    EXPECT_FALSE(qrb_test::FileExists(out_));
  }
  // Guards the case that names the resource file as its own output: all six records must still be
  // there.
  EXPECT_EQ(qrb_test::ReadBytes(file_).size(), 6u * 5537) << "the file itself was touched";
}

}  // namespace
