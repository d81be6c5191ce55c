// qrb import's reading of colours: by index when the palette is in export
// order, otherwise by value against the picture's 16 colours; colours that
// show alike, --nearest, and --colours from a PNG whose order is lost.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/qrb/import_test_support.h"
#include "tools/qrb/import_export/colour_match.h"

namespace qrb_test {
namespace {

using Fixture = ImportFixture;

std::vector<uint8_t> Replaced(std::vector<uint8_t> colours, uint8_t from, uint8_t to) {
  std::replace(colours.begin(), colours.end(), from, to);
  return colours;
}

// Records 1 and 2 each have two colours that show alike (10 and 0, 2 and 13):
// a palette in export order, whole or cut short after the last colour used,
// still tells them apart.
TEST(QrbImportColours, ExportOrderKeepsColoursThatShowAlikeApart) {
  for (size_t n : {1, 2}) {
    for (size_t entries : {16, 14}) {
      SCOPED_TRACE("record " + std::to_string(n) + ", " + std::to_string(entries) + " entries");
      Fixture file;
      std::vector<qrb::Rgb8> palette = ExportPalette(file.records[n]);
      palette.resize(entries);
      std::vector<uint8_t> colours = Replaced(Replaced(TestIndices(), 15, 13), 14, 2);
      std::string png = WriteIndexed(file.dir, "in.png", colours, palette);
      auto run = RunTool({"import", file.path, std::to_string(n), png});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
      ExpectPlanesHold(file.now(), n, colours);
    }
  }
}

// Export writes 16 entries: a 17th, used, is matched by value, and the
// entries before it are then no longer taken as the picture's colours.
TEST(QrbImportColours, AnEntryBeyondSixteenIsMatchedByValue) {
  Fixture file;
  std::vector<qrb::Rgb8> palette = ExportPalette(file.records[0]);
  palette.push_back(palette[5]);
  std::vector<uint8_t> indices = Replaced(TestIndices(), 5, 16);
  std::string png = WriteIndexed(file.dir, "in.png", indices, palette);
  auto run = RunTool({"import", file.path, "0", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectPlanesHold(file.now(), 0, TestIndices());
}

// Record 0's 16 colours all differ, so any PNG of them gives back its colours.
TEST(QrbImportColours, OtherPalettesAreMatchedByValue) {
  struct Case {
    const char* name;
    std::vector<uint8_t> order;  // palette entry i is picture colour order[i]
    qrb::Rgb8 unused;            // an extra entry no pixel uses, when not black
    uint32_t scale;
  };
  const std::vector<Case> cases = {
      {"reversed", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {}, 1},
      {"sorted anew, an unused white entry", {9, 15, 0, 10, 7, 14, 12, 1, 11, 2, 13, 8, 5, 4, 6, 3},
       {255, 255, 255}, 1},
      {"reversed, three times the size", {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
       {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture file;
    auto shown = qrb::ShownColours(file.records[0]);
    std::vector<qrb::Rgb8> palette;
    std::vector<uint8_t> entryOf(16);
    for (uint8_t i = 0; i < 16; ++i) {
      palette.push_back(shown[c.order[i]]);
      entryOf[c.order[i]] = i;
    }
    if (c.unused != qrb::Rgb8{}) palette.push_back(c.unused);
    std::vector<uint8_t> indices;
    for (uint8_t v : TestIndices()) indices.push_back(entryOf[v]);
    indices = Enlarged(indices, 1, c.scale);
    std::string png =
        WriteIndexed(file.dir, "in.png", indices, palette, 112 * c.scale, 93 * c.scale);
    auto run = RunTool({"import", file.path, "0", png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    Bytes after = file.now();
    ExpectPlanesHold(after, 0, TestIndices());
    ExpectOnlyPlanesChanged(file.original, after, 0);
  }
}

TEST(QrbImportColours, ColoursThatShowAlikeTakeTheLowerNumberAndSaySo) {
  struct Case {
    size_t record;
    uint8_t higher;
    uint8_t lower;
    std::string note;
  };
  const std::vector<Case> cases = {
      {1, 10, 0, "#000000 is colours 0 and 10 of the picture; its pixels became colour 0\n"},
      {2, 13, 2, "#515151 is colours 2 and 13 of the picture; its pixels became colour 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Fixture file;
    std::string png = WriteTrueColour(file.dir, "in.png", file.records[c.record], TestIndices());
    auto run = RunTool({"import", file.path, std::to_string(c.record), png});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("in.png: " + c.note), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
    ExpectPlanesHold(file.now(), c.record, Replaced(TestIndices(), c.higher, c.lower));
  }
}

TEST(QrbImportColours, NearestMovesColoursThePictureLacksAndCountsThem) {
  struct Case {
    std::vector<std::pair<size_t, qrb::Rgb8>> changes;  // pixel, colour
    std::vector<std::pair<size_t, uint8_t>> expected;   // pixel, picture colour
    std::string note;
  };
  // Record 0: colour 9 is #0000f3, 15 is #f3f3f3, 6 is #a2a251, 7 is #f3f351.
  const std::vector<Case> cases = {
      {{}, {}, "--nearest moved 0 pixels"},
      {{{7, {255, 255, 255}}}, {{7, 15}}, "--nearest moved 1 pixel "},
      {{{0, {0, 1, 243}}, {500, {3, 3, 250}}, {10415, {255, 255, 255}}, {40, {200, 205, 81}}},
       {{0, 9}, {500, 9}, {10415, 15}, {40, 6}},  // as far from 6 as from 7
       "--nearest moved 4 pixels "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Fixture file;
    auto shown = qrb::ShownColours(file.records[0]);
    std::vector<qrb::Rgb8> colours;
    for (uint8_t v : TestIndices()) colours.push_back(shown[v]);
    std::vector<uint8_t> expected = TestIndices();
    for (const auto& [pixel, colour] : c.changes) colours[pixel] = colour;
    for (const auto& [pixel, v] : c.expected) expected[pixel] = v;
    std::string png = WriteColours(file.dir, "in.png", colours);
    auto run = RunTool({"import", file.path, "0", png, "--nearest"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("in.png: " + c.note), std::string::npos) << run.out;
    ExpectPlanesHold(file.now(), 0, expected);
  }
}

TEST(QrbImportColours, NearestIsTheLeastSquaredDistanceLowerNumberOnATie) {
  qrb::PictureColours colours;
  colours.fill({255, 255, 255});
  colours[5] = {10, 0, 0};
  colours[9] = {0, 10, 0};
  colours[12] = {0, 0, 9};
  EXPECT_EQ(qrb::NearestColour(colours, {5, 5, 0}), 5);   // 50 from both 5 and 9
  EXPECT_EQ(qrb::NearestColour(colours, {4, 5, 0}), 9);   // 61 against 41
  EXPECT_EQ(qrb::NearestColour(colours, {0, 0, 0}), 12);  // 81 against 100
  EXPECT_EQ(qrb::NearestColour(colours, {200, 255, 255}), 0);
  EXPECT_EQ(qrb::ColourDistance({0, 0, 0}, {255, 255, 255}), 3u * 255 * 255);
}

// An unedited picture's colours are the record's own: every custom colour
// keeps its place and nothing but the planes changes.
TEST(QrbImportColours, ColoursByValueKeepTheCustomColoursTheyMatch) {
  Fixture file;
  std::string png = WriteTrueColour(file.dir, "in.png", file.records[0], TestIndices());
  ExpectImportSetsOnlyThePlanes(file, 0, png, {"--colours"});
}

// New colours take the custom colours no kept colour holds, from colour 2
// upwards, in the order the pixels first use them; colour 12, not needed,
// stays as it was.
TEST(QrbImportColours, ColoursByValueFillTheFreeCustomColours) {
  Fixture file;
  auto shown = qrb::ShownColours(file.records[0]);
  const qrb::Rgb8 newColours[3] = {{255, 0, 0}, {0, 130, 2}, {4, 8, 12}};
  std::vector<qrb::Rgb8> colours(112 * 93, shown[9]);
  std::vector<uint8_t> expected(112 * 93, 9);
  const std::pair<size_t, uint8_t> uses[] = {{30, 1}, {31, 8}, {40, 0}, {41, 2}, {60, 1}, {70, 0}};
  const uint8_t slotOf[3] = {2, 4, 10};  // in first use: new colour 1, then 0, then 2
  const uint8_t order[3] = {1, 0, 2};
  for (const auto& [pixel, which] : uses) {
    if (which == 8) {
      colours[pixel] = shown[8];
      expected[pixel] = 8;
      continue;
    }
    colours[pixel] = newColours[which];
    expected[pixel] = slotOf[std::find(order, order + 3, which) - order];
  }
  std::string png = WriteColours(file.dir, "in.png", colours);
  auto run = RunTool({"import", file.path, "0", png, "--colours"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Bytes after = file.now();
  ExpectPlanesHold(after, 0, expected);
  // Entry e at 5300 + 6e holds red, blue, green words; entries are colours
  // 8, 4, 12, 2, 10. High bytes stay.
  const auto words = [&](int entry) { return ColourWords(after, entry); };
  EXPECT_EQ(words(0), (std::vector<int>{0x0100 | 63, 0, 0x0200 | 32}));   // 8 kept
  EXPECT_EQ(words(3), (std::vector<int>{0, 0x0600 | 0, 32}));             // 2 = #008202
  EXPECT_EQ(words(1), (std::vector<int>{0x0300 | 63, 0, 0x0400 | 0}));    // 4 = #ff0000
  EXPECT_EQ(words(4), (std::vector<int>{0x0700 | 1, 3, 2}));              // 10 = #04080c
  EXPECT_EQ(words(2), (std::vector<int>{63, 0x0500 | 40, 63}));           // 12 as it was
}

}  // namespace

namespace {

// A pixel one step off colour 1 is nearest to colour 1: --nearest gives it
// colour 1, and without it the refusal names colour 1.
TEST(QrbImportColours, ColourOneIsANearestColourToo) {
  for (const bool nearest : {true, false}) {
    SCOPED_TRACE(nearest ? "--nearest" : "refused");
    Fixture file;
    const auto shown = qrb::ShownColours(file.records[0]);
    qrb::Rgb8 offOne = shown[1];
    offOne.red ^= 1;
    ASSERT_EQ(std::count(shown.begin(), shown.end(), offOne), 0);
    std::vector<qrb::Rgb8> colours;
    for (uint8_t v : TestIndices()) colours.push_back(shown[v]);
    colours[7] = offOne;
    const std::string png = WriteColours(file.dir, "in.png", colours);
    std::vector<std::string> arguments = {"import", file.path, "0", png};
    if (nearest) arguments.push_back("--nearest");
    const auto run = RunTool(arguments);
    if (nearest) {
      ASSERT_EQ(run.exitCode, 0) << run.err;
      std::vector<uint8_t> expected = TestIndices();
      expected[7] = 1;
      ExpectPlanesHold(file.now(), 0, expected);
    } else {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find("pixel (7, 0) is " + qrb::ColourHex(offOne) +
                             ", which is none of the picture's 16 colours; the nearest is "
                             "colour 1 (" + qrb::ColourHex(shown[1]) + ")\n"),
                std::string::npos)
          << run.err;
      EXPECT_TRUE(file.now() == file.original);
    }
  }
}

// --colours names at most 16 of the colours it cannot place, then counts
// the rest: exactly 16 are all named, with no count after them.
TEST(QrbImportColours, TooManyNewColoursAreNamedSixteenAtMost) {
  for (const uint8_t count : {16, 17}) {
    SCOPED_TRACE(std::to_string(count) + " new colours");
    Fixture file;
    const auto shown = qrb::ShownColours(file.records[0]);
    std::vector<qrb::Rgb8> colours(112 * 93, shown[9]);
    std::string named;
    for (uint8_t i = 0; i < count; ++i) {
      colours[i] = {1, 2, i};
      ASSERT_EQ(std::count(shown.begin(), shown.end(), colours[i]), 0);
      if (i < 16) named += (i == 0 ? "" : ", ") + qrb::ColourHex(colours[i]);
    }
    if (count > 16) named += " and 1 more";
    const std::string png = WriteColours(file.dir, "in.png", colours);
    const auto run = RunTool({"import", file.path, "0", png, "--colours"});
    EXPECT_EQ(run.exitCode, 2);
    const std::string line = "--colours: the PNG uses " + std::to_string(count) +
                             " colours beyond the eleven fixed ones, and a picture has five "
                             "custom colours: " + named + "\n";
    ASSERT_GE(run.err.size(), line.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - line.size()), line);
    EXPECT_TRUE(file.now() == file.original);
  }
}

// A palette in export order but one entry short of the last custom colour
// (12 entries: colour 12's is missing) cannot give --colours every custom
// colour by entry; it is matched by value, and colour 12, which no pixel
// uses, keeps its colour.
TEST(QrbImportColours, ColoursFromAPaletteShortOfTheCustomEntries) {
  Fixture file;
  std::vector<qrb::Rgb8> palette = ExportPalette(file.records[0]);
  palette.resize(12);
  std::vector<uint8_t> indices = TestIndices();
  for (uint8_t& v : indices) v = static_cast<uint8_t>(v % 12);
  const std::string png = WriteIndexed(file.dir, "in.png", indices, palette);
  const auto run = RunTool({"import", file.path, "0", png, "--colours"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectPlanesHold(file.now(), 0, indices);
  resource::ImageRecord after;
  const Bytes now = file.now();
  std::copy(now.begin(), now.begin() + qrb_test::kRecordSize, after.bytes.begin());
  for (const auto word : {resource::ColourWord::Red, resource::ColourWord::Green,
                          resource::ColourWord::Blue}) {
    EXPECT_EQ(after.customColourLevel(2, word), file.records[0].customColourLevel(2, word));
  }
}

}  // namespace
}  // namespace qrb_test
