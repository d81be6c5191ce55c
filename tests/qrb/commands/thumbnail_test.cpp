// qrb thumbnail: the first pictures within the size asked, every pixel a
// block when enlarged and an average when shrunk, and no PNG at all for a
// file without a whole picture.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "resource/image_pixels.h"
#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/drawing/thumbnail.h"
#include "tools/qrb/png/png_file.h"

namespace {

using qrb_test::RunTool;

// Four records of one picture colour each, so every picture is a plain block.
std::vector<resource::ImageRecord> PlainThumbnailRecords(size_t count) {
  // The hand-made records supply everything but the pixels, which are painted over below. The
  // resize cuts the list for a small count and pads it with copies of the first record for a large
  // one, so any count from 1 up works.
  std::vector<resource::ImageRecord> records = qrb_test::HandMadeRecords();
  records.push_back(records[0]);
  records.resize(count, records[0]);
  for (size_t n = 0; n < count; ++n) {
    for (int y = 0; y < resource::kPictureHeight; ++y) {
      for (int x = 0; x < resource::kPictureWidth; ++x) {
        // Picture n is filled with colour 1 + n, so the colour found in a thumbnail tells which
        // record it came from and no picture shares colour 0.
        qrb_test::PaintPlanar(records[n], x, y, static_cast<int>(1 + n));
      }
    }
  }
  return records;
}

TEST(QrbThumbnail, FitsTheSizeAskedWithTheFirstPicturesLaidOut) {
  struct Case {
    size_t records;
    uint32_t size;
    uint32_t width;
    uint32_t height;
  };
  // A picture is 112 x 93 and two of them side by side are 226 wide, which leaves a gap of 2; two
  // rows are 188 high. Enlarging goes by whole steps, so size 451 stays at 226 while 452 doubles
  // it, and it stops at four times (904) even for 4096. Shrinking rounds the height down, 188 *
  // 128 / 226 = 106, but not below 1. Nine records give the same result as four.
  const Case cases[] = {
      {1, 128, 112, 93},   {1, 224, 224, 186}, {1, 64, 64, 53},     {2, 256, 226, 93},
      {3, 256, 226, 188},  {4, 452, 452, 376}, {4, 451, 226, 188},  {4, 128, 128, 106},
      {9, 128, 128, 106},  {4, 1, 1, 1},       {4, 4096, 904, 752},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, size " + std::to_string(c.size));
    const qrb::RgbCanvas thumbnail =
        qrb::RenderThumbnail(PlainThumbnailRecords(c.records), c.size);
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
  const std::vector<resource::ImageRecord> plain = PlainThumbnailRecords(4);
  // The four-picture layout is 226 wide, so 113 is exactly half and a corner pixel averages a 2 x
  // 2 block lying inside one picture.
  const qrb::RgbCanvas small = qrb::RenderThumbnail(plain, 113);
  ASSERT_EQ(small.width(), 113u);
  for (size_t n = 0; n < 4; ++n) {
    // Pictures run left to right, then down: n = 1 is the top right corner and n = 2 the bottom
    // left.
    const uint32_t x = n % 2 == 0 ? 0 : small.width() - 1;
    const uint32_t y = n < 2 ? 0 : small.height() - 1;
    EXPECT_EQ(small.at(x, y), qrb::ShownColours(plain[n])[1 + n]) << n;
  }

  // Columns of colours 1 and 2 at half the width: every pixel their mean.
  resource::ImageRecord stripes = records[0];
  for (int y = 0; y < resource::kPictureHeight; ++y) {
    for (int x = 0; x < resource::kPictureWidth; ++x) qrb_test::PaintPlanar(stripes, x, y, 1 + x % 2);
  }
  // At 56 wide each pixel covers one column of either colour. The height does not divide evenly,
  // but the colour is constant down a column, so the mean stays the same.
  const qrb::RgbCanvas mixed = qrb::RenderThumbnail({&stripes, 1}, 56);
  ASSERT_EQ(mixed.width(), 56u);
  const auto striped = qrb::ShownColours(stripes);
  // Halves round up: 3 and 4 give 4. The sum is taken as int, so two bytes of 255 do not wrap.
  auto mean = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b + 1) / 2); };
  const qrb::Rgb8 expected{mean(striped[1].red, striped[2].red),
                           mean(striped[1].green, striped[2].green),
                           mean(striped[1].blue, striped[2].blue)};
  // If the two colours were equal, their mean would be the same colour and the loop below would
  // pass without any averaging.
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
      // The high byte goes into green so that colour 256 becomes (0, 1, 9) and differs from colour
      // 0, (0, 0, 9). With 400 pixels, all 257 colours do occur.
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

class QrbThumbnailCommand : public ::testing::Test {
 protected:
  // Six records are more than the four a thumbnail shows, so these tests also cover a file with
  // pictures left over.
  void SetUp() override {
    qrb_test::WriteBytes(file_, qrb_test::ResourceFileBytes(PlainThumbnailRecords(6)));
  }

  // The limit bounds both width and height of the PNG being read. The check is an EXPECT because
  // an ASSERT cannot be used in a function that returns a value.
  qrb::PngImage Written(uint32_t limit) const {
    qrb::PngImage image;
    EXPECT_EQ(qrb::ReadPng(out_, limit, limit, image), "");
    return image;
  }

  // Must stay declared before the two paths, which are built from it as the members are
  // initialised in order.
  qrb_test::TempDir dir_;
  const std::string file_ = dir_.file("pictures.qrb");
  const std::string out_ = dir_.file("thumbnail.png");
};

TEST_F(QrbThumbnailCommand, WritesThePngAndReplacesAnOldOne) {
  // Three bytes that are no PNG stand at the output, and the command replaces them without being
  // given --force.
  qrb_test::WriteBytes(out_, {1, 2, 3});
  auto run = RunTool({"thumbnail", file_, out_, "128"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const qrb::PngImage image = Written(128);
  EXPECT_EQ(image.width, 128u);
  EXPECT_EQ(image.height, 106u);

  run = RunTool({"thumbnail", file_, out_});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Written(128).width, 128u) << "the size unless told";
}

// The PNG shows the thumbnail's colours, written indexed or not.
TEST_F(QrbThumbnailCommand, PngHoldsTheThumbnail) {
  qrb_test::WriteBytes(file_, qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords()));
  // Size 100 shrinks the pictures and 512 enlarges them, so both ways of drawing go through the
  // PNG.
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
        const size_t at = size_t{y} * image.width + x;
        // An indexed PNG has one sample per pixel, looked up in the palette; otherwise three
        // samples in a row are red, green and blue.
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
  // Grows the file to 4 GiB with zeros after its six records, which stay as they were.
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
  const std::string damaged = dir_.file("damaged.qrb");
  const std::string folder = dir_.file("folder");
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
  mkdir(folder.c_str(), 0755);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten for every case, though only the first two name this file.
    qrb_test::WriteBytes(damaged, c.bytes);
    std::vector<std::string> arguments = {"thumbnail"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    auto run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The message must begin with the command's name; a match further along does not count.
    EXPECT_EQ(run.err.rfind("qrb thumbnail: ", 0), 0u) << run.err;
    EXPECT_FALSE(qrb_test::FileExists(out_));
  }
  // The last case names the resource file as its own output, so the check on the output path
  // cannot cover it; its length of six records is compared instead.
  EXPECT_EQ(qrb_test::ReadBytes(file_).size(), 6u * 5537) << "the file itself was touched";
}

}  // namespace
