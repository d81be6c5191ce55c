// A thumbnail drawn in process: the first pictures within the size asked,
// every pixel a block when enlarged and an average when shrunk, and indexed
// when it has few enough colours.
#include "tools/qrb/drawing/thumbnail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resource/image_pixels.h"
#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/colours/picture_colours.h"

namespace {

TEST(QrbThumbnail, FitsTheSizeAskedWithTheFirstPicturesLaidOut) {
  struct Case {
    size_t records;
    uint32_t size;
    uint32_t width;
    uint32_t height;
  };
  const Case cases[] = {
      {1, 128, 112, 93},   {1, 224, 224, 186}, {1, 64, 64, 53},     {2, 256, 226, 93},
      {3, 256, 226, 188},  {4, 452, 452, 376}, {4, 451, 226, 188},  {4, 128, 128, 106},
      {9, 128, 128, 106},  {4, 1, 1, 1},       {4, 4096, 904, 752},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, size " + std::to_string(c.size));
    const qrb::RgbCanvas thumbnail =
        qrb::RenderThumbnail(qrb_test::PlainRecords(c.records), c.size);
    EXPECT_EQ(thumbnail.width(), c.width);
    EXPECT_EQ(thumbnail.height(), c.height);
  }
}

TEST(QrbThumbnail, EnlargesInBlocksAndShrinksByAveraging) {
  const std::vector<resource::ImageRecord> records = qrb_test::HandMadeRecords();
  // One picture at twice its size: each picture pixel a 2 x 2 block.
  const qrb::RgbCanvas large = qrb::RenderThumbnail({records.data(), 1}, 250);
  const auto shown = qrb::ShownColours(records[0]);
  const resource::ImagePixels colours = qrb::PictureColourIndices(records[0]);
  for (uint32_t y = 0; y < large.height(); ++y) {
    for (uint32_t x = 0; x < large.width(); ++x) {
      ASSERT_EQ(large.at(x, y), shown[colours.bytes[(y / 2) * resource::kPictureWidth + x / 2]])
          << x << ", " << y;
    }
  }
  // Four plain pictures at half their size: each corner is its picture's
  // colour, and a pixel over the gap mixes the two sides with the gap.
  const std::vector<resource::ImageRecord> plain = qrb_test::PlainRecords(4);
  const qrb::RgbCanvas small = qrb::RenderThumbnail(plain, 113);
  ASSERT_EQ(small.width(), 113u);
  for (size_t n = 0; n < 4; ++n) {
    const uint32_t x = n % 2 == 0 ? 0 : small.width() - 1;
    const uint32_t y = n < 2 ? 0 : small.height() - 1;
    EXPECT_EQ(small.at(x, y), qrb::ShownColours(plain[n])[1 + n]) << n;
  }

  // Columns of colours 1 and 2 at half the width: every pixel their mean.
  resource::ImageRecord stripes = records[0];
  for (int y = 0; y < resource::kPictureHeight; ++y) {
    for (int x = 0; x < resource::kPictureWidth; ++x) qrb_test::PaintPlanar(stripes, x, y, 1 + x % 2);
  }
  const qrb::RgbCanvas mixed = qrb::RenderThumbnail({&stripes, 1}, 56);
  ASSERT_EQ(mixed.width(), 56u);
  const auto striped = qrb::ShownColours(stripes);
  auto mean = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b + 1) / 2); };
  const qrb::Rgb8 expected{mean(striped[1].red, striped[2].red),
                           mean(striped[1].green, striped[2].green),
                           mean(striped[1].blue, striped[2].blue)};
  ASSERT_NE(striped[1], striped[2]);
  for (uint32_t y = 0; y < mixed.height(); ++y) {
    for (uint32_t x = 0; x < mixed.width(); ++x) ASSERT_EQ(mixed.at(x, y), expected) << x << ", " << y;
  }
}

TEST(QrbThumbnail, IsIndexedWhenItHasAtMost256Colours) {
  for (uint32_t colours : {1u, 16u, 256u, 257u}) {
    SCOPED_TRACE(colours);
    qrb::RgbCanvas canvas(40, 10, {});
    for (uint32_t n = 0; n < 400; ++n) {
      const uint32_t c = n % colours;
      canvas.set(n % 40, n / 40, {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), 9});
    }
    const std::optional<qrb::IndexedThumbnail> indexed = qrb::AsIndexed(canvas);
    ASSERT_EQ(indexed.has_value(), colours <= 256);
    if (!indexed) continue;
    EXPECT_EQ(indexed->palette.size(), colours);
    ASSERT_EQ(indexed->indices.size(), 400u);
    for (uint32_t n = 0; n < 400; ++n) {
      ASSERT_EQ(indexed->palette[indexed->indices[n]], canvas.at(n % 40, n / 40)) << n;
    }
  }
}

}  // namespace
