// qrb sheet: the contact sheet of a small hand-made file, compared pixel for
// pixel with the committed golden sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/drawing/contact_sheet.h"
#include "tools/qrb/png/png_file.h"

namespace {

using qrb_test::RunTool;

const std::string kGolden = std::string(QRB_GOLDEN_DIR) + "/hand_made_sheet.png";

qrb::PngImage Decode(const std::string& path) {
  qrb::PngImage image;
  EXPECT_EQ(qrb::ReadPng(path, 8192, 8192, image), "") << path;
  return image;
}

// Empty when equal, otherwise the size difference or the first differing
// pixel, top to bottom, left to right.
std::string FirstDifference(const qrb::PngImage& expected, const qrb::PngImage& actual) {
  if (expected.width != actual.width || expected.height != actual.height) {
    return "size " + std::to_string(actual.width) + " x " + std::to_string(actual.height) +
           ", expected " + std::to_string(expected.width) + " x " + std::to_string(expected.height);
  }
  for (uint32_t y = 0; y < expected.height; ++y) {
    for (uint32_t x = 0; x < expected.width; ++x) {
      size_t at = 3 * (size_t{y} * expected.width + x);
      if (std::equal(expected.samples.begin() + at, expected.samples.begin() + at + 3,
                     actual.samples.begin() + at)) {
        continue;
      }
      char text[160];
      std::snprintf(text, sizeof text, "first difference at (%u, %u): expected #%02x%02x%02x, got #%02x%02x%02x",
                    x, y, expected.samples[at], expected.samples[at + 1], expected.samples[at + 2],
                    actual.samples[at], actual.samples[at + 1], actual.samples[at + 2]);
      return text;
    }
  }
  return "";
}

// Keeps a sheet that differs where a person can look at it.
std::string KeepForInspection(const qrb::RgbCanvas& sheet) {
  std::string path = (std::filesystem::temp_directory_path() / "qrb_hand_made_sheet.actual.png").string();
  qrb::WriteRgbPng(path, sheet.width(), sheet.height(), sheet.samples());
  return path;
}

TEST(QrbSheet, HandMadeFileMatchesTheGoldenSheet) {
  qrb::RgbCanvas sheet = qrb::RenderContactSheet(qrb_test::HandMadeRecords(), 1);
  qrb::PngImage actual;
  actual.width = sheet.width();
  actual.height = sheet.height();
  actual.samples = sheet.samples();
  std::string difference = FirstDifference(Decode(kGolden), actual);
  EXPECT_EQ(difference, "") << "actual sheet kept as " << KeepForInspection(sheet);
}

TEST(QrbSheet, ToolWritesTheGoldenSheet) {
  qrb_test::TempDir dir;
  std::string path = dir.file("Resource.qrb");
  qrb_test::WriteBytes(path, qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords()));
  auto run = RunTool({"sheet", path, dir.file("sheet.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FirstDifference(Decode(kGolden), Decode(dir.file("sheet.png"))), "");
}

// Where the first picture and its number land, worked out by hand: a border
// of 6, a frame of 1, the number 2 pixels under the frame, centred.
TEST(QrbSheet, PictureAndNumberInTheirPlaces) {
  auto records = qrb_test::HandMadeRecords();
  qrb::RgbCanvas sheet = qrb::RenderContactSheet(records, 1);
  EXPECT_EQ(sheet.width(), 6u + 3 * 114 + 2 * 6 + 6);
  EXPECT_EQ(sheet.height(), 6u + 95 + 2 + 5 + 6);
  auto shown = qrb::ShownColours(records[0]);
  EXPECT_EQ(sheet.at(7, 7), shown[0]);
  EXPECT_EQ(sheet.at(7 + 111, 7 + 92), shown[15]);
  EXPECT_EQ(sheet.at(6, 6), (qrb::Rgb8{0x58, 0x58, 0x64}));  // the frame
  // "0" is 5 pixels wide, centred under the 114-pixel cell: columns 60 to 64.
  // Its top row, 70 in hex, sets columns 61 to 63.
  const qrb::Rgb8 ink{0xd0, 0xd0, 0xd8};
  EXPECT_EQ(sheet.at(61, 103), ink);
  EXPECT_EQ(sheet.at(63, 103), ink);
  EXPECT_NE(sheet.at(60, 103), ink);
  EXPECT_EQ(sheet.at(60, 104), ink);
}

TEST(QrbSheet, ScaleEnlargesEveryPixel) {
  auto records = qrb_test::HandMadeRecords();
  qrb::RgbCanvas small = qrb::RenderContactSheet(records, 1);
  qrb::RgbCanvas large = qrb::RenderContactSheet(records, 3);
  ASSERT_EQ(large.width(), small.width() * 3);
  ASSERT_EQ(large.height(), small.height() * 3);
  for (uint32_t y = 0; y < large.height(); ++y) {
    for (uint32_t x = 0; x < large.width(); ++x) {
      ASSERT_EQ(large.at(x, y), small.at(x / 3, y / 3)) << x << ", " << y;
    }
  }
}

TEST(QrbSheet, RefusesAFileWithNothingToShow) {
  qrb_test::TempDir dir;
  std::string empty = dir.file("empty.qrb");
  qrb_test::WriteBytes(empty, qrb_test::Bytes(100, 0));
  auto run = RunTool({"sheet", empty, dir.file("a.png")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("holds no whole record"), std::string::npos);
}

// A sheet holds at most 100 million pixels: 1206 pixels wide at scale 1 and
// 108 a row after a border of 6, so 767 rows fit; at scale 16, 2 rows.
TEST(QrbSheet, PicturesPerSheetAreTheWholeRowsThatFit) {
  struct Case {
    size_t records;
    uint32_t scale;
    size_t perSheet;
  };
  const Case cases[] = {{151, 1, 151},   {7670, 1, 7670},  {7671, 1, 7670}, {15100, 1, 7670},
                        {65536, 1, 7670}, {151, 16, 20},    {20, 16, 20},    {21, 16, 20},
                        {9, 16, 9},       {1, 16, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(qrb::PicturesPerSheet(c.records, c.scale), c.perSheet)
        << c.records << " records at scale " << c.scale;
  }
}

// A later sheet numbers its pictures from where the one before ended.
TEST(QrbSheet, ALaterSheetCarriesOnTheNumbers) {
  auto records = qrb_test::HandMadeRecords();
  qrb::RgbCanvas first = qrb::RenderContactSheet(records, 1);
  qrb::RgbCanvas later = qrb::RenderContactSheet(records, 1, 20);
  // "0" alone under the first cell is columns 60 to 64; "20", two digits of
  // 5 pixels and a gap, starts at column 57.
  auto inkLeftOfTheZero = [](const qrb::RgbCanvas& sheet) {
    for (uint32_t y = 103; y < 108; ++y) {
      for (uint32_t x = 57; x < 60; ++x) {
        if (sheet.at(x, y) == qrb::Rgb8{0xd0, 0xd0, 0xd8}) return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(inkLeftOfTheZero(first));
  EXPECT_TRUE(inkLeftOfTheZero(later));
  for (uint32_t y = 0; y < 95; ++y) {
    for (uint32_t x = 0; x < first.width(); ++x) ASSERT_EQ(first.at(x, y), later.at(x, y));
  }
}

// The width and height a PNG's header gives, read from its bytes.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  const qrb_test::Bytes bytes = qrb_test::ReadBytes(path);
  if (bytes.size() < 24) return {0, 0};
  auto word = [&](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  return {word(16), word(20)};
}

// 21 pictures at scale 16 need two sheets: 20 pictures on b-0.png, the last
// alone on b-1.png; b.png itself is not written.
TEST(QrbSheet, AFileTooLargeForOneSheetGoesOnSeveral) {
  qrb_test::TempDir dir;
  const std::string file = dir.file("many.qrb");
  qrb_test::WriteBytes(file, qrb_test::Bytes(21 * 5537, 0));
  auto run = RunTool({"sheet", file, dir.file("b.png"), "--scale", "16"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, file + ": sheet of 21 pictures written to 2 sheets of up to 20, " +
                         dir.file("b-0.png") + " to " + dir.file("b-1.png") + "\n");
  EXPECT_EQ(PngSize(dir.file("b-0.png")), std::make_pair(16u * 1206, 16u * 222));
  EXPECT_EQ(PngSize(dir.file("b-1.png")), std::make_pair(16u * 126, 16u * 114));
  EXPECT_FALSE(qrb_test::FileExists(dir.file("b.png")));
}

// Every sheet's name is looked at before the first is written.
TEST(QrbSheet, SeveralSheetsAreAllLookedAtFirst) {
  qrb_test::TempDir dir;
  const std::string file = dir.file("many.qrb");
  qrb_test::WriteBytes(file, qrb_test::Bytes(21 * 5537, 0));
  qrb_test::WriteBytes(dir.file("b-1.png"), {1, 2, 3});
  const qrb_test::FolderContents before = qrb_test::ReadFolder(dir.path());
  auto run = RunTool({"sheet", file, dir.file("b.png"), "--scale", "16"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot write " + dir.file("b-1.png") + ": it already exists"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(qrb_test::ReadFolder(dir.path()) == before) << "the folder changed";
}

}  // namespace
