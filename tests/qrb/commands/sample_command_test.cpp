// The sample file: 151 varied pictures, the explosion sprite at 50, the same
// on every run, clean for check, and never written over an existing file.
#include <gtest/gtest.h>

#include <set>

#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/reports/record_summary.h"
#include "tools/qrb/sample/sample_pictures.h"

namespace {

using qrb_test::RunTool;

const std::vector<resource::ImageRecord>& Sample() {
  static const std::vector<resource::ImageRecord> records = qrb::sample::SamplePictures();
  return records;
}

TEST(QrbSample, EveryPictureUsesAll16ColoursAndItsOwnCustomColours) {
  ASSERT_EQ(Sample().size(), 151u);
  std::set<std::vector<uint8_t>> customSets;
  for (size_t n = 0; n < Sample().size(); ++n) {
    const resource::ImageRecord& record = Sample()[n];
    customSets.insert(std::vector<uint8_t>(record.customColours().begin(), record.customColours().end()));
    if (n == qrb::sample::kExplosionPicture) continue;
    qrb::RecordSummary summary = qrb::SummariseRecord(record);
    for (int v = 0; v < 16; ++v) {
      EXPECT_GT(summary.pixelCounts[v], 0u) << "picture " << n << " has no colour " << v;
    }
    for (const qrb::CustomColourLevels& colour : summary.customColours) {
      EXPECT_LE(std::max({colour.red, colour.green, colour.blue}), 63) << "picture " << n;
    }
  }
  EXPECT_GT(customSets.size(), 140u);
}

TEST(QrbSample, MostlyNormSomeOver) {
  int normal = 0, overlay = 0;
  for (const resource::ImageRecord& record : Sample()) {
    uint16_t type = record.pictureType();
    ASSERT_TRUE(type == 105 || type == 112) << type;
    (type == 105 ? normal : overlay) += 1;
  }
  EXPECT_GT(normal, overlay);
  EXPECT_GE(overlay, 10);
}

// The number in the top left corner: white, the black shadow one pixel
// right and down. Picture 7's "7" starts with the row 78 (hex).
TEST(QrbSample, NumberInTheCorner) {
  resource::ImagePixels pixels = qrb::PictureColourIndices(Sample()[7]);
  auto at = [&](int x, int y) { return pixels.bytes[y * 112 + x]; };
  for (int x = 3; x <= 6; ++x) EXPECT_EQ(at(x, 2), 15) << x;
  EXPECT_EQ(at(7, 3), 0);  // the shadow of (6, 2)
}

// The explosion sprite is drawn with colour 0 transparent: a bright ball
// with colour 0 all round it.
TEST(QrbSample, Picture50IsAFireballOnColour0) {
  const resource::ImageRecord& record = Sample()[qrb::sample::kExplosionPicture];
  resource::ImagePixels pixels = qrb::PictureColourIndices(record);
  for (int x = 0; x < 112; ++x) {
    EXPECT_EQ(pixels.bytes[x], 0) << x;
    EXPECT_EQ(pixels.bytes[92 * 112 + x], 0) << x;
  }
  for (int y = 0; y < 93; ++y) {
    EXPECT_EQ(pixels.bytes[y * 112], 0) << y;
    EXPECT_EQ(pixels.bytes[y * 112 + 111], 0) << y;
  }
  EXPECT_EQ(pixels.bytes[46 * 112 + 56], 15);
  // Bright: the colours it shows, weighted by their pixels, are mostly warm and light.
  auto shown = qrb::ShownColours(record);
  uint64_t painted = 0, red = 0, blue = 0;
  for (uint16_t i = 0; i < resource::kPicturePixels; ++i) {
    if (pixels.bytes[i] == 0) continue;
    ++painted;
    red += shown[pixels.bytes[i]].red;
    blue += shown[pixels.bytes[i]].blue;
  }
  EXPECT_GT(painted, 3000u);
  EXPECT_GT(red / painted, 200u);
  EXPECT_LT(blue / painted, 80u);
}

TEST(QrbSample, WrittenFileIsTheSameEveryTimeAndPassesCheck) {
  qrb_test::TempDir dir;
  for (const char* name : {"a", "b/c"}) {
    auto run = RunTool({"sample", dir.file(name)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  qrb_test::Bytes first = qrb_test::ReadBytes(dir.file("a/Resource.qrb"));
  EXPECT_EQ(first.size(), 151u * 5537);
  EXPECT_TRUE(first == qrb_test::ReadBytes(dir.file("b/c/Resource.qrb")));
  EXPECT_TRUE(first == qrb_test::ResourceFileBytes(Sample()));
  auto check = RunTool({"check", dir.file("a/Resource.qrb")});
  EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST(QrbSample, RefusesToOverwrite) {
  qrb_test::TempDir dir;
  qrb_test::WriteBytes(dir.file("Resource.qrb"), {9});
  auto run = RunTool({"sample", dir.path()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("already exists"), std::string::npos);
  EXPECT_EQ(qrb_test::ReadBytes(dir.file("Resource.qrb")), (qrb_test::Bytes{9}));
}

}  // namespace
