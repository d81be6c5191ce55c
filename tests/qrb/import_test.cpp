// qrb import: what changes (the planes, and with --colours the low bytes of
// the custom colours), what stays, and that a failed import leaves the file
// exactly as it was.
#include <gtest/gtest.h>

#include <functional>

#include "platform/display.h"
#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/picture_colours.h"
#include "tools/qrb/png_file.h"

namespace {

using qrb_test::Bytes;
using qrb_test::RunTool;
using qrb_test::TempDir;

// Bytes in one record. The tests rely on these offsets within it: planes at 4 to 5211, five custom
// colours of 6 bytes each at 5300 to 5329. Record n starts at n * 5537.
constexpr size_t kRecord = 5537;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A resource file in its own temporary folder, with its first contents kept in original for
// comparison. dir must stay declared before path, whose initializer uses it.
struct Fixture {
  TempDir dir;
  std::string path = dir.file("Resource.qrb");
  std::vector<resource::ImageRecord> records = qrb_test::HandMadeRecords();
  Bytes original;
  explicit Fixture(size_t trailingBytes = 0) {
    original = qrb_test::RecordBytes(records);
    // The extra bytes imitate a last record cut short. They count up from 0xE0 and wrap past 0xFF,
    // so nearly all differ from the zeros an import fills in, and lost bytes show.
    for (size_t i = 0; i < trailingBytes; ++i) original.push_back(static_cast<uint8_t>(0xE0 + i));
    qrb_test::WriteBytes(path, original);
  }
  Bytes now() const { return qrb_test::ReadBytes(path); }
};

// An indexed PNG of colour (x * 3 + y) mod 16, a 16-entry palette of greys.
std::vector<uint8_t> TestIndices() {
  std::vector<uint8_t> indices(112 * 93);
  for (int y = 0; y < 93; ++y) {
    // Pixel (5, 2) gets 17 % 16 = 1. As 3 and 16 share no factor, any 16 neighbours in a row use
    // all 16 colours, and a shift by one pixel or row changes every value.
    for (int x = 0; x < 112; ++x) indices[y * 112 + x] = static_cast<uint8_t>((x * 3 + y) % 16);
  }
  return indices;
}

// Entry i is the grey i * 15, so entry 15 is 225 and entry 16 is 240. Up to 18 entries stay
// distinct; from entry 18 on (270) the level would wrap round.
std::vector<qrb::Rgb8> GreyPalette(size_t size) {
  std::vector<qrb::Rgb8> palette;
  for (size_t i = 0; i < size; ++i) {
    uint8_t level = static_cast<uint8_t>(i * 15);
    palette.push_back({level, level, level});
  }
  return palette;
}

// indices must hold width * height values. A failed write is reported here, but the path is
// returned all the same and the test runs on.
std::string WriteIndexed(const TempDir& dir, const std::string& name,
                         const std::vector<uint8_t>& indices, const std::vector<qrb::Rgb8>& palette,
                         uint32_t width = 112, uint32_t height = 93) {
  std::string path = dir.file(name);
  EXPECT_EQ(qrb::WriteIndexedPng(path, width, height, indices, palette), "");
  return path;
}

// A true-colour PNG of the record's colours as shown, pixel colour as given.
std::string WriteTrueColour(const TempDir& dir, const std::string& name,
                            const resource::ImageRecord& record, const std::vector<uint8_t>& colours) {
  // Each value in colours indexes the 16 shown colours, so it must be below 16. The PNG holds no
  // palette, which leaves the import only the colour values to go by.
  auto shown = qrb::ShownColours(record);
  std::vector<uint8_t> rgb;
  for (uint8_t v : colours) {
    rgb.insert(rgb.end(), {shown[v].red, shown[v].green, shown[v].blue});
  }
  std::string path = dir.file(name);
  EXPECT_EQ(qrb::WriteRgbPng(path, 112, 93, rgb), "");
  return path;
}

// Takes record n out of the file's bytes and decodes each pixel from its planes. The file must
// reach to the end of record n. An ASSERT here leaves only this helper, at the first wrong pixel;
// the calling test goes on.
void ExpectPlanesHold(const Bytes& file, size_t n, const std::vector<uint8_t>& colours) {
  resource::ImageRecord record;
  std::copy_n(file.begin() + static_cast<ptrdiff_t>(n * kRecord), kRecord, record.bytes.begin());
  for (int y = 0; y < 93; ++y) {
    for (int x = 0; x < 112; ++x) {
      ASSERT_EQ(qrb_test::PlanarColour(record, x, y), colours[y * 112 + x])
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

// Every byte outside record n's planes is as it was.
void ExpectOnlyPlanesChanged(const Bytes& before, const Bytes& after, size_t n) {
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // For bytes before record n this unsigned subtraction wraps round, so the result counts only
    // together with the i >= n * kRecord test. For record 1 the planes are file bytes 5541 to
    // 10748.
    size_t inRecord = i - n * kRecord;
    bool planes = i >= n * kRecord && inRecord >= 4 && inRecord < 5212;
    if (!planes) {
      ASSERT_EQ(before[i], after[i]) << "byte " << i;
    }
  }
}

TEST(QrbImport, IndexedPngReplacesOnlyThePlanes) {
  Fixture file;
  // The greys are not the record's own colours, so the expected planes can only come from taking
  // each palette index as the colour number.
  auto run = RunTool({"import", file.path, "1", WriteIndexed(file.dir, "in.png", TestIndices(), GreyPalette(16))});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Bytes after = file.now();
  ExpectPlanesHold(after, 1, TestIndices());
  ExpectOnlyPlanesChanged(file.original, after, 1);
}

// Record 0 is used because its 16 colours all differ; each pixel's value then leads back to
// exactly one colour number.
TEST(QrbImport, TrueColourPngMatchesTheShownColours) {
  Fixture file;
  std::string png = WriteTrueColour(file.dir, "in.png", file.records[0], TestIndices());
  auto run = RunTool({"import", file.path, "0", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Bytes after = file.now();
  ExpectPlanesHold(after, 0, TestIndices());
  ExpectOnlyPlanesChanged(file.original, after, 0);
}

TEST(QrbImport, ColoursComeFromPaletteEntriesIntoTheLowBytes) {
  Fixture file;
  // Only the entries of the five custom colours, 2, 4, 8, 10 and 12, are replaced. The other greys
  // must have no effect on the record.
  std::vector<qrb::Rgb8> palette = GreyPalette(16);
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
  auto words = [&](int entry) {
    std::vector<int> w;
    for (int i = 0; i < 3; ++i) {
      size_t at = 5300 + 6 * entry + 2 * i;
      // Words are stored low byte first. The import may replace the low byte, the level from 0 to
      // 63, while the high byte keeps the hand-made record's value.
      w.push_back(after[at] | (after[at + 1] << 8));
    }
    return w;
  };
  EXPECT_EQ(words(0), (std::vector<int>{0x0100 | 63, 0, 0x0200 | 0}));  // red, blue, green
  EXPECT_EQ(words(1), (std::vector<int>{0x0300 | 0, 0, 0x0400 | 32}));
  EXPECT_EQ(words(2), (std::vector<int>{20, 0x0500 | 20, 20}));
  EXPECT_EQ(words(3), (std::vector<int>{0, 0x0600 | 32, 63}));
  // Entry 4, at 5324, is colour 10. Its levels 1 2 3 for red, green and blue appear as 1, 3, 2
  // because blue is stored before green.
  EXPECT_EQ(words(4), (std::vector<int>{0x0700 | 1, 3, 2}));
  ExpectPlanesHold(after, 0, TestIndices());
  // The record's first bytes, ahead of the planes, are kept, and so is everything from byte 5330,
  // where the fifth entry ends (5300 + 5 * 6).
  EXPECT_EQ(after[0], 105);
  EXPECT_EQ(after[2], 0xA0);
  EXPECT_TRUE(std::equal(after.begin() + 5330, after.begin() + 5537, file.original.begin() + 5330));
}

TEST(QrbImport, BeyondTheEndExtendsWithZeroRecords) {
  Fixture file;
  std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), GreyPalette(16));
  auto run = RunTool({"import", file.path, "5", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Bytes after = file.now();
  // The file had records 0 to 2. Importing into 5 has to add 3, 4 and 5, of which 3 and 4 stay all
  // zero. The size is asserted first because the ranges below run up to it.
  ASSERT_EQ(after.size(), 6 * kRecord);
  EXPECT_TRUE(std::equal(file.original.begin(), file.original.end(), after.begin()));
  EXPECT_TRUE(std::all_of(after.begin() + 3 * kRecord, after.begin() + 5 * kRecord,
                          [](uint8_t b) { return b == 0; }));
  ExpectPlanesHold(after, 5, TestIndices());
  Bytes zeroRecord(kRecord, 0);
  // The state before is rebuilt as the first five records plus a zero record, so this call really
  // tests record 5: outside its planes it must be zero. The checks above cover the records before
  // it.
  ExpectOnlyPlanesChanged(Bytes(after.begin(), after.begin() + 5 * kRecord) + zeroRecord, after, 5);
}

// A last record cut short keeps its bytes: beyond it they are completed with
// zeros, into it the import fills the rest of the record.
TEST(QrbImport, RecordCutShortKeepsItsBytes) {
  // With 100 bytes left over after record 2, record 3 is the one cut short. The import goes into
  // it for n = 3 and just past it for n = 4.
  for (int n : {3, 4}) {
    SCOPED_TRACE(n);
    Fixture file(100);
    std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), GreyPalette(16));
    auto run = RunTool({"import", file.path, std::to_string(n), png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Bytes after = file.now();
    ASSERT_EQ(after.size(), (n + 1) * kRecord);
    // Holds for both cases: three whole records and the 4 bytes ahead of record 3's planes. For n
    // = 3 the other 96 leftover bytes lie in the planes and are rightly overwritten.
    EXPECT_TRUE(std::equal(file.original.begin(), file.original.begin() + 3 * kRecord + 4,
                           after.begin()));
    if (n == 4) {
      EXPECT_TRUE(std::equal(file.original.begin(), file.original.end(), after.begin()));
      EXPECT_TRUE(std::all_of(after.begin() + 3 * kRecord + 100, after.begin() + 4 * kRecord,
                              [](uint8_t b) { return b == 0; }));
    }
    ExpectPlanesHold(after, n, TestIndices());
  }
}

// Patches a valid PNG's header to claim a huge picture; its data is not
// decoded, so only the header check can refuse it in time.
void ClaimHugeSize(Bytes& png) {
  // Sizes in a PNG header are stored high byte first; 0x4E20 is 20000.
  png[16] = 0, png[17] = 0, png[18] = 0x4E, png[19] = 0x20;  // width 20000
  png[20] = 0, png[21] = 0, png[22] = 0x4E, png[23] = 0x20;  // height 20000
  // The header's checksum covers its type and data, bytes 12 to 28, and follows at 29. It has to
  // be computed anew, or the file could be refused as damaged before its size is looked at.
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 12; i < 29; ++i) {
    crc ^= png[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0 - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

TEST(QrbImport, FailuresLeaveTheFileUntouched) {
  struct Case {
    const char* name;
    // Makes the input PNG in the directory and returns its path.
    std::function<std::string(const TempDir&, const std::vector<resource::ImageRecord>&)> make;
    std::vector<std::string> options;
    // Only a part of the expected error line; the test searches for it.
    std::string message;
  };
  const std::vector<Case> cases = {
      {"too narrow",
       [](const TempDir& d, auto&) {
         return WriteIndexed(d, "p.png", std::vector<uint8_t>(111 * 93, 1), GreyPalette(16), 111, 93);
       },
       {}, "the PNG is 111 x 93; a picture is 112 x 93"},
      {"too tall",
       [](const TempDir& d, auto&) {
         return WriteIndexed(d, "p.png", std::vector<uint8_t>(112 * 94, 1), GreyPalette(16), 112, 94);
       },
       {}, "the PNG is 112 x 94, larger than 112 x 93"},
      {"huge, refused from the header",
       [](const TempDir& d, auto&) {
         std::string path = WriteIndexed(d, "p.png", TestIndices(), GreyPalette(16));
         Bytes png = qrb_test::ReadBytes(path);
         ClaimHugeSize(png);
         qrb_test::WriteBytes(path, png);
         return path;
       },
       {}, "the PNG is 20000 x 20000, larger than 112 x 93"},
      {"index 16 in a palette of 17",
       [](const TempDir& d, auto&) {
         std::vector<uint8_t> indices = TestIndices();
         // Two pixels are out of range, and the message must name the first one in row order, (5,
         // 3) and not (7, 50).
         indices[3 * 112 + 5] = 16;
         indices[50 * 112 + 7] = 16;
         return WriteIndexed(d, "p.png", indices, GreyPalette(17));
       },
       {}, "pixel (5, 3) has palette index 16; a picture has colours 0 to 15 only"},
      {"a colour the picture does not have",
       [](const TempDir& d, auto& records) {
         // Colour 9 is the default blue in every record here.
         std::string path = WriteTrueColour(d, "p.png", records[0], std::vector<uint8_t>(112 * 93, 9));
         qrb::PngImage image;
         qrb::ReadPng(path, 112, 93, image);
         // Samples are three bytes per pixel, so 3 * (10 * 112 + 20) + 1 = 3421 is the green of
         // pixel (20, 10). Flipping its lowest bit turns #0000f3 into #0001f3.
         image.samples[3 * (10 * 112 + 20) + 1] ^= 1;
         qrb::WriteRgbPng(path, 112, 93, image.samples);
         return path;
       },
       {}, "pixel (20, 10) is #0001f3, which is none of the picture's 16 colours"},
      {"a colour two picture colours show",
       [](const TempDir& d, auto& records) {
         // Black: colour 0, and colour 10 of record 1, and every custom colour
         // of a zero record.
         std::vector<uint8_t> colours(112 * 93, 9);
         // The only black pixel. The message is compared up to "0 and " because the second
         // colour's number depends on the record imported into.
         colours[85 * 112 + 3] = 0;
         return WriteTrueColour(d, "p.png", records[0], colours);
       },
       {}, "pixel (3, 85) is #000000, which colours 0 and "},
      {"not a PNG",
       [](const TempDir& d, auto&) {
         qrb_test::WriteBytes(d.file("p.png"), Bytes(300, 'x'));
         return d.file("p.png");
       },
       {}, "not a readable PNG"},
      {"a PNG cut short",
       [](const TempDir& d, auto&) {
         std::string path = WriteIndexed(d, "p.png", TestIndices(), GreyPalette(16));
         Bytes png = qrb_test::ReadBytes(path);
         // The first half still holds a whole signature and header, so this file fails later in
         // reading than the one made of x bytes.
         png.resize(png.size() / 2);
         qrb_test::WriteBytes(path, png);
         return path;
       },
       {}, "not a readable PNG"},
      {"no such PNG", [](const TempDir& d, auto&) { return d.file("missing.png"); }, {},
       "missing.png: No such file or directory"},
      {"--colours from a true-colour PNG",
       [](const TempDir& d, auto& records) {
         return WriteTrueColour(d, "p.png", records[0], TestIndices());
       },
       {"--colours"}, "--colours needs an indexed PNG"},
      {"--colours from a short palette",
       [](const TempDir& d, auto&) {
         // Every pixel uses entry 3, which the palette has. What is lacking is entry 12, the
         // highest custom colour, so the refusal comes from --colours and not from the pixels.
         std::vector<uint8_t> indices(112 * 93, 3);
         return WriteIndexed(d, "p.png", indices, GreyPalette(12));
       },
       {"--colours"}, "--colours needs palette entry 12, but the PNG's palette has 12 entries"},
  };
  for (const Case& c : cases) {
    // Record 1 is inside the file, 3 is cut short after 77 bytes, and 7 lies beyond the end. A
    // refused import must neither complete nor extend the file.
    for (int n : {1, 3, 7}) {
      SCOPED_TRACE(std::string(c.name) + ", record " + std::to_string(n));
      Fixture file(n == 3 ? 77 : 0);
      std::vector<std::string> arguments = {"import", file.path, std::to_string(n),
                                            c.make(file.dir, file.records)};
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      auto run = RunTool(arguments);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      // One newline means the refusal is a single line, with no further messages after it.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      EXPECT_TRUE(file.now() == file.original);
    }
  }
}

// A write that fails part-way (here the file may not grow far enough) is
// undone: the old length comes back, a last record cut short included.
TEST(QrbImport, FailedWriteIsUndone) {
  Fixture file(123);
  std::string png = WriteIndexed(file.dir, "in.png", TestIndices(), GreyPalette(16));
  // The second argument limits the file size. The file has 3 * 5537 + 123 = 16734 bytes and may
  // reach 36734, but record 20 needs 21 * 5537 = 116277, so the write can start and then fails.
  auto run = RunTool({"import", file.path, "20", png}, file.original.size() + 20000);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("(the file is as it was)"), std::string::npos) << run.err;
  EXPECT_TRUE(file.now() == file.original);
}

TEST(QrbImport, FileMustExist) {
  TempDir dir;
  // The PNG is valid, which leaves the missing resource file as the reason to fail. The last check
  // makes sure import did not create it.
  std::string png = WriteIndexed(dir, "in.png", TestIndices(), GreyPalette(16));
  auto run = RunTool({"import", dir.file("Resource.qrb"), "0", png});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("cannot open"), std::string::npos);
  EXPECT_FALSE(qrb_test::FileExists(dir.file("Resource.qrb")));
}

}  // namespace
