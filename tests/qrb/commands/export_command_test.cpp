// qrb export: indexed PNGs whose indices are the picture's colours and whose
// palette is what the editor shows.
#include <gtest/gtest.h>

#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/png/png_file.h"

namespace {

using qrb_test::RunTool;
using qrb_test::TempDir;

// Exports records of a file made by hand and reads the PNGs back to compare them with the records
// they came from. Exported writes the file into its own temporary directory and keeps the records
// in memory as the expected values. Read loads a PNG and checks its size before a test touches the
// pixels.
struct Exported {
  TempDir dir;
  std::string path;
  std::vector<resource::ImageRecord> records = qrb_test::HandMadeRecords();
  Exported() {
    path = dir.file("Resource.qrb");
    qrb_test::WriteBytes(path, qrb_test::ResourceFileBytes(records));
  }
};

// A PNG that does not read ends the test here, before its pixels are looked at.
void Read(const std::string& path, qrb::PngImage& image) {
  ASSERT_EQ(qrb::ReadPng(path, 4096, 4096, image), "") << path;
  // The tests index samples by y * width + x, so this check keeps them within the vector.
  ASSERT_EQ(image.samples.size(), size_t{image.width} * image.height) << path;
}

TEST(QrbExport, IndicesAreColoursAndPaletteIsShownColours) {
  Exported file;
  std::string out = file.dir.file("one.png");
  auto run = RunTool({"export", file.path, "1", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  qrb::PngImage image;
  // A failed ASSERT inside Read only returns from Read; this wrapper is what stops the test
  // itself.
  ASSERT_NO_FATAL_FAILURE(Read(out, image));
  ASSERT_TRUE(image.indexed);
  ASSERT_EQ(image.width, 112u);
  ASSERT_EQ(image.height, 93u);
  ASSERT_EQ(image.palette.size(), 16u);
  for (int y = 0; y < 93; ++y) {
    for (int x = 0; x < 112; ++x) {
      ASSERT_EQ(image.samples[y * 112 + x], qrb_test::PlanarColour(file.records[1], x, y))
          << "pixel (" << x << ", " << y << ")";
    }
  }
  // Record 1's custom colours: 8 = 10 20 30, 4 = 63 0 0, 12 = 0 63 0, 2 = 8 8 40, 10 = 0 0 0.
  EXPECT_EQ(image.palette[8], (qrb::Rgb8{40, 81, 121}));
  // Levels 0 to 63 widen to 0 to 255, rounded to the nearest: 8 * 255 / 63 = 32.4 gives 32, and 40
  // gives 161.9, so 162.
  EXPECT_EQ(image.palette[4], (qrb::Rgb8{255, 0, 0}));
  EXPECT_EQ(image.palette[12], (qrb::Rgb8{0, 255, 0}));
  EXPECT_EQ(image.palette[2], (qrb::Rgb8{32, 32, 162}));
  EXPECT_EQ(image.palette[10], (qrb::Rgb8{0, 0, 0}));
  // Defaults, cut to six bits: 3 is stored 252, 0, 0; 6 is 168, 168, 84.
  EXPECT_EQ(image.palette[3], (qrb::Rgb8{243, 0, 0}));
  // Only the low six bits count: 168 becomes 40 and shows as 162, 84 becomes 20 and shows as 81.
  EXPECT_EQ(image.palette[6], (qrb::Rgb8{162, 162, 81}));
}

TEST(QrbExport, ScaleMakesBlocks) {
  Exported file;
  std::string out = file.dir.file("big.png");
  ASSERT_EQ(RunTool({"export", file.path, "0", out, "--scale", "3"}).exitCode, 0);
  qrb::PngImage image;
  ASSERT_NO_FATAL_FAILURE(Read(out, image));
  ASSERT_EQ(image.width, 336u);
  ASSERT_EQ(image.height, 279u);
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      // Record 0 holds sixteen upright stripes, each 7 pixels wide, in colours 0 to 15. x / 3
      // gives the picture's column: x = 21 is column 7, the first of colour 1, and x = 335 is
      // column 111, in colour 15.
      ASSERT_EQ(image.samples[y * image.width + x], (x / 3) / 7) << x << ", " << y;
    }
  }
}

TEST(QrbExport, AllWritesNumberedFilesInOrder) {
  Exported file;
  std::string out = file.dir.file("pictures");
  // The directory is only named here, not made; the command has to create it.
  auto run = RunTool({"export", file.path, "--all", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (int n = 0; n < 3; ++n) {
    qrb::PngImage image;
    ASSERT_NO_FATAL_FAILURE(Read(out + "/00" + std::to_string(n) + ".png", image));
    EXPECT_EQ(image.samples[0], qrb_test::PlanarColour(file.records[n], 0, 0));
    EXPECT_EQ(image.samples[111], qrb_test::PlanarColour(file.records[n], 111, 0));
  }
  EXPECT_FALSE(qrb_test::FileExists(out + "/003.png"));
}

TEST(QrbExport, RecordMustBeWhole) {
  Exported file;
  qrb_test::Bytes bytes = qrb_test::ReadBytes(file.path);
  // Takes 10 bytes from record 2, so records 0 and 1 are the only whole ones left.
  bytes.resize(bytes.size() - 10);
  qrb_test::WriteBytes(file.path, bytes);
  auto run = RunTool({"export", file.path, "2", file.dir.file("x.png")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("has no record 2 (it holds 2 whole records)"), std::string::npos);
  EXPECT_FALSE(qrb_test::FileExists(file.dir.file("x.png")));
}

}  // namespace
