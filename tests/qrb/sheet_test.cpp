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
  qrb_test::WriteBytes(path, qrb_test::RecordBytes(qrb_test::HandMadeRecords()));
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

TEST(QrbSheet, RefusesNothingToShowAndTooLarge) {
  qrb_test::TempDir dir;
  std::string empty = dir.file("empty.qrb");
  qrb_test::WriteBytes(empty, qrb_test::Bytes(100, 0));
  auto run = RunTool({"sheet", empty, dir.file("a.png")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("holds no whole record"), std::string::npos);

  std::string many = dir.file("many.qrb");
  qrb_test::WriteBytes(many, qrb_test::Bytes(151 * 5537, 0));
  run = RunTool({"sheet", many, dir.file("b.png"), "--scale", "16"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("too large; try a smaller --scale"), std::string::npos) << run.err;
  EXPECT_FALSE(qrb_test::FileExists(dir.file("b.png")));
}

}  // namespace
