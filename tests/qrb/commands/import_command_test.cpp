// qrb import: what changes (the planes, and with --colours the low bytes of
// the custom colours), what stays, enlarged PNGs, and that a failed import
// leaves the file exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/qrb/import_test_support.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/png/png_file.h"

namespace qrb_test {
namespace {

using Fixture = ImportFixture;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The colours of a record that is all zero, as a record beyond the end is.
std::vector<qrb::Rgb8> ZeroRecordPalette() { return ExportPalette(resource::ImageRecord{}); }

TEST(QrbImport, IndexedPngReplacesOnlyThePlanes) {
  Fixture file;
  std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), ExportPalette(file.records[1]));
  ExpectImportSetsOnlyThePlanes(file, 1, png);
}

// What follows IEND is no part of the PNG: junk there, even junk that reads
// as a chunk claiming 2 GB, is never looked at.
TEST(QrbImport, JunkAfterTheEndStillImports) {
  Fixture file;
  std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), ExportPalette(file.records[1]));
  const std::string junk = "\x7f\xff\xff\xf0tEXtjunk";
  qrb_test::WriteBytes(png, qrb_test::ReadBytes(png) + Bytes(junk.begin(), junk.end()));
  ExpectImportSetsOnlyThePlanes(file, 1, png);
}

TEST(QrbImport, TrueColourPngMatchesTheShownColours) {
  Fixture file;
  std::string png = WriteTrueColour(file.dir, "in.png", file.records[0], TestIndices());
  ExpectImportSetsOnlyThePlanes(file, 0, png);
}

TEST(QrbImport, ColoursComeFromPaletteEntriesIntoTheLowBytes) {
  Fixture file;
  std::vector<qrb::Rgb8> palette = ExportPalette(file.records[0]);
  palette[8] = {255, 0, 0};       // levels 63 0 0
  palette[4] = {0, 130, 2};       // 0 32 0 (2 is nearer 0 than 4)
  palette[12] = {81, 82, 83};     // 20 20 20 ... 83 is nearer 81 than 85
  palette[2] = {1, 254, 128};     // 0 63 32
  palette[10] = {4, 8, 12};       // 1 2 3
  std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), palette);
  auto run = RunTool({"import", file.path, "0", png, "--colours"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Bytes after = file.now();
  // Entry e at 5300 + 6e: red word, blue word, green word; high bytes kept.
  const auto words = [&](int entry) { return ColourWords(after, entry); };
  EXPECT_EQ(words(0), (std::vector<int>{0x0100 | 63, 0, 0x0200 | 0}));  // red, blue, green
  EXPECT_EQ(words(1), (std::vector<int>{0x0300 | 0, 0, 0x0400 | 32}));
  EXPECT_EQ(words(2), (std::vector<int>{20, 0x0500 | 20, 20}));
  EXPECT_EQ(words(3), (std::vector<int>{0, 0x0600 | 32, 63}));
  EXPECT_EQ(words(4), (std::vector<int>{0x0700 | 1, 3, 2}));
  ExpectPlanesHold(after, 0, TestIndices());
  EXPECT_EQ(after[0], 105);
  EXPECT_EQ(after[2], 0xA0);
  EXPECT_TRUE(std::equal(after.begin() + 5330, after.begin() + 5537, file.original.begin() + 5330));
}

// A PNG K times the picture's size, every block one colour, as export --scale
// K writes it, indexed or true colour; 16 is export's largest scale.
TEST(QrbImport, EnlargedPngTakesOneColourABlock) {
  for (uint32_t scale : {2, 16}) {
    for (bool indexed : {true, false}) {
      SCOPED_TRACE(std::to_string(scale) + (indexed ? " indexed" : " true colour"));
      Fixture file;
      std::string png;
      if (indexed) {
        png = WriteIndexed(file.dir, "in.png", Enlarged(TestIndices(), 1, scale),
                           ExportPalette(file.records[0]), 112 * scale, 93 * scale);
      } else {
        auto shown = qrb::ShownColours(file.records[0]);
        std::vector<qrb::Rgb8> colours;
        for (uint8_t v : TestIndices()) colours.push_back(shown[v]);
        png = WriteColours(file.dir, "in.png", colours, scale);
      }
      ASSERT_NO_FATAL_FAILURE(ExpectImportSetsOnlyThePlanes(file, 0, png));
    }
  }
}

TEST(QrbImport, BeyondTheEndExtendsWithZeroRecords) {
  Fixture file;
  std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), ZeroRecordPalette());
  auto run = RunTool({"import", file.path, "5", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Bytes after = file.now();
  ASSERT_EQ(after.size(), 6 * kRecordSize);
  EXPECT_TRUE(std::equal(file.original.begin(), file.original.end(), after.begin()));
  EXPECT_TRUE(std::all_of(after.begin() + 3 * kRecordSize, after.begin() + 5 * kRecordSize,
                          [](uint8_t b) { return b == 0; }));
  ExpectPlanesHold(after, 5, TestIndices());
  Bytes zeroRecord(kRecordSize, 0);
  ExpectOnlyPlanesChanged(Bytes(after.begin(), after.begin() + 5 * kRecordSize) + zeroRecord, after, 5);
}

// A last record cut short keeps its bytes: beyond it they are completed with
// zeros, into it the import fills the rest of the record.
TEST(QrbImport, RecordCutShortKeepsItsBytes) {
  for (int n : {3, 4}) {
    SCOPED_TRACE(n);
    Fixture file(100);
    std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), ZeroRecordPalette());
    auto run = RunTool({"import", file.path, std::to_string(n), png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Bytes after = file.now();
    ASSERT_EQ(after.size(), (n + 1) * kRecordSize);
    EXPECT_TRUE(std::equal(file.original.begin(), file.original.begin() + 3 * kRecordSize + 4,
                           after.begin()));
    if (n == 4) {
      EXPECT_TRUE(std::equal(file.original.begin(), file.original.end(), after.begin()));
      EXPECT_TRUE(std::all_of(after.begin() + 3 * kRecordSize + 100, after.begin() + 4 * kRecordSize,
                              [](uint8_t b) { return b == 0; }));
    }
    ExpectPlanesHold(after, n, TestIndices());
  }
}

// Recomputes the CRC of the chunk whose length field is at `at`.
void FixChunkCrc(Bytes& png, size_t at) {
  size_t length = size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 | size_t{png[at + 2]} << 8 |
                  png[at + 3];
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = at + 4; i < at + 8 + length; ++i) {
    crc ^= png[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0 - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

void PutWord(Bytes& png, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Patches a valid PNG's header to claim another size; its data is not
// decoded, so only the header check can refuse it in time.
void ClaimSize(Bytes& png, uint32_t width, uint32_t height) {
  PutWord(png, 16, width);
  PutWord(png, 20, height);
  FixChunkCrc(png, 8);
}

// Cuts the palette of a PNG written with one to `entries` entries, so that
// indices beyond it remain in the data (libpng would not write them).
void CutPalette(Bytes& png, uint32_t entries) {
  const std::string name = "PLTE";
  size_t at = static_cast<size_t>(std::search(png.begin(), png.end(), name.begin(), name.end()) -
                                  png.begin()) - 4;
  size_t oldLength = size_t{png[at + 2]} << 8 | png[at + 3];
  png.erase(png.begin() + static_cast<ptrdiff_t>(at + 8 + 3 * entries),
            png.begin() + static_cast<ptrdiff_t>(at + 8 + oldLength));
  PutWord(png, at, 3 * entries);
  FixChunkCrc(png, at);
}

TEST(QrbImport, FailuresLeaveTheFileUntouched) {
  struct Case {
    const char* name;
    // Makes the input PNG in the directory and returns its path.
    std::function<std::string(const TempDir&, const std::vector<resource::ImageRecord>&)> make;
    std::vector<std::string> options;
    std::string message;
  };
  const auto ofSize = [](uint32_t width, uint32_t height) {
    return [=](const TempDir& d, auto&) {
      return WriteIndexed(d, "p.png", std::vector<uint8_t>(width * height, 1), ZeroRecordPalette(),
                          width, height);
    };
  };
  // The signature and the header chunk, then bytes that end the file.
  const auto endingIn = [](const std::string& end) {
    return [=](const TempDir& d, auto&) {
      std::string path = WriteIndexed(d, "p.png", TestIndices(), ZeroRecordPalette());
      Bytes png = qrb_test::ReadBytes(path);
      png.resize(33);
      png.insert(png.end(), end.begin(), end.end());
      qrb_test::WriteBytes(path, png);
      return path;
    };
  };
  const auto claiming = [](uint32_t width, uint32_t height) {
    return [=](const TempDir& d, auto&) {
      std::string path = WriteIndexed(d, "p.png", TestIndices(), ZeroRecordPalette());
      Bytes png = qrb_test::ReadBytes(path);
      ClaimSize(png, width, height);
      qrb_test::WriteBytes(path, png);
      return path;
    };
  };
  // Colour 9 is the default blue in every record here, #0001f3 is next to it.
  const qrb::Rgb8 nearlyBlue{0, 1, 243};
  const std::string notBlue =
      "pixel (20, 10) is #0001f3, which is none of the picture's 16 colours; the nearest is "
      "colour 9 (#0000f3)";
  const std::vector<Case> cases = {
      {"too narrow", ofSize(111, 93), {}, "the PNG is 111 x 93; a picture is 112 x 93"},
      {"too tall", ofSize(112, 94), {}, "the PNG is 112 x 94; a picture is 112 x 93"},
      {"twice as wide only", ofSize(224, 93), {}, "the PNG is 224 x 93; a picture is 112 x 93"},
      {"not a whole multiple", ofSize(225, 186), {}, "the PNG is 225 x 186; a picture is"},
      {"huge, refused from the header", claiming(20000, 20000), {},
       "the PNG is 20000 x 20000, larger than 1792 x 1488"},
      {"17 times, refused from the header", claiming(17 * 112, 17 * 93), {},
       "the PNG is 1904 x 1581, larger than 1792 x 1488"},
      {"a block of two colours",
       [](const TempDir& d, auto&) {
         std::vector<uint8_t> big = Enlarged(std::vector<uint8_t>(112 * 93, 9), 1, 2);
         big[60 * 224 + 1] = 3;  // a later block
         big[5 * 224 + 7] = 3;
         return WriteIndexed(d, "p.png", big, ZeroRecordPalette(), 224, 186);
       },
       {}, "the 2 x 2 block at pixel (6, 4) is not a single colour (pixel (7, 5) differs)"},
      {"an index beyond the palette",
       [](const TempDir& d, auto&) {
         std::vector<uint8_t> indices(112 * 93, 9);
         indices[3 * 112 + 5] = 12;
         indices[50 * 112 + 7] = 13;
         std::string path = WriteIndexed(d, "p.png", indices, ZeroRecordPalette());
         Bytes png = qrb_test::ReadBytes(path);
         CutPalette(png, 12);
         qrb_test::WriteBytes(path, png);
         return path;
       },
       {}, "pixel (5, 3) has palette index 12, beyond the PNG's palette of 12 entries"},
      {"a true colour the picture does not have",
       [=](const TempDir& d, auto& records) {
         auto shown = qrb::ShownColours(records[0]);
         std::vector<qrb::Rgb8> colours(112 * 93, shown[9]);
         colours[10 * 112 + 20] = nearlyBlue;
         return WriteColours(d, "p.png", colours);
       },
       {}, notBlue},
      {"a reordered palette's colour the picture does not have",
       [=](const TempDir& d, auto& records) {
         std::vector<qrb::Rgb8> palette = ExportPalette(records[0]);
         std::reverse(palette.begin(), palette.end());
         palette.push_back(nearlyBlue);
         std::vector<uint8_t> indices(112 * 93, 15 - 9);
         indices[10 * 112 + 20] = 16;
         return WriteIndexed(d, "p.png", indices, palette);
       },
       {}, notBlue},
      {"--colours with six colours beyond the fixed ones",
       [](const TempDir& d, auto& records) {
         auto shown = qrb::ShownColours(records[0]);
         std::vector<qrb::Rgb8> colours(112 * 93, shown[9]);
         for (uint8_t i = 0; i < 6; ++i) colours[100 + i] = {1, 2, static_cast<uint8_t>(3 + i)};
         colours[50] = shown[15];
         return WriteColours(d, "p.png", colours);
       },
       {"--colours"},
       "--colours: the PNG uses 6 colours beyond the eleven fixed ones, and a picture has five "
       "custom colours: #010203, #010204, #010205, #010206, #010207, #010208"},
      {"not a PNG",
       [](const TempDir& d, auto&) {
         qrb_test::WriteBytes(d.file("p.png"), Bytes(300, 'x'));
         return d.file("p.png");
       },
       {}, "not a readable PNG"},
      {"a PNG cut short",
       [](const TempDir& d, auto&) {
         std::string path = WriteIndexed(d, "p.png", TestIndices(), ZeroRecordPalette());
         Bytes png = qrb_test::ReadBytes(path);
         png.resize(png.size() / 2);
         qrb_test::WriteBytes(path, png);
         return path;
       },
       {}, "not a readable PNG"},
      {"a 43-byte PNG whose text chunk claims 2 GB",
       [](const TempDir& d, auto&) {
         std::string path = WriteIndexed(d, "p.png", TestIndices(), ZeroRecordPalette());
         Bytes png = qrb_test::ReadBytes(path);
         png.resize(33);  // the signature and the header chunk
         const std::string claim = "\x7f\xff\xff\xf0tEXtab";
         png.insert(png.end(), claim.begin(), claim.end());
         qrb_test::WriteBytes(path, png);
         return path;
       },
       {}, "not a readable PNG: its tEXt chunk claims 2147483632 bytes, more than the file holds"},
      {"a chunk whose data fits but not its CRC", endingIn(std::string("\0\0\0\2tEXtab", 10)),
       {}, "not a readable PNG: its tEXt chunk claims 2 bytes, more than the file holds"},
      {"a chunk header that ends the file", endingIn(std::string("\0\0\0\0IDAT", 8)), {},
       "not a readable PNG: its IDAT chunk claims 0 bytes, more than the file holds"},
      {"no such PNG", [](const TempDir& d, auto&) { return d.file("missing.png"); }, {},
       "missing.png: No such file or directory"},
  };
  for (const Case& c : cases) {
    for (int n : {1, 3, 7}) {
      SCOPED_TRACE(std::string(c.name) + ", record " + std::to_string(n));
      Fixture file(n == 3 ? 77 : 0);
      std::vector<std::string> arguments = {"import", file.path, std::to_string(n),
                                            c.make(file.dir, file.records)};
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      auto run = RunTool(arguments);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_TRUE(file.now() == file.original);
    }
  }
}

// A write that fails part-way (here the file may not grow far enough) is
// undone: the old length comes back, a last record cut short included.
TEST(QrbImport, FailedWriteIsUndone) {
  Fixture file(123);
  std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), ZeroRecordPalette());
  auto run = RunTool({"import", file.path, "20", png}, file.original.size() + 20000);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("(the file is as it was)"), std::string::npos) << run.err;
  EXPECT_TRUE(file.now() == file.original);
}

TEST(QrbImport, FileMustExist) {
  TempDir dir;
  std::string png = WriteIndexed(dir, "in.png", TestIndices(), ZeroRecordPalette());
  auto run = RunTool({"import", dir.file("Resource.qrb"), "0", png});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot open"), std::string::npos);
  EXPECT_FALSE(qrb_test::FileExists(dir.file("Resource.qrb")));
}

}  // namespace
}  // namespace qrb_test
