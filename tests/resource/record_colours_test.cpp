/*
 * Checks how colours move between an image record and the display's colour table. Applying a
 * record fills the sixteen entries from the base on: five come from the record's custom colours
 * and the other eleven from DefaultPalette. Capturing goes the other way and reads back just those
 * five. The tests compare table entries through TableEntry, and stored bytes directly, because the
 * record keeps its words in red, blue, green order while the display calls take red, green, blue.
 */
#include "resource/record_colours.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "platform/pc/display.h"
#include "tests/resource/resource_test_support.h"

namespace {

using resource::ColourWord;
using resource::ImageRecord;

struct Levels {
  uint8_t red, green, blue;
  bool operator==(const Levels&) const = default;
};

// The casts to int print numbers; a uint8_t would be written as a character.
std::ostream& operator<<(std::ostream& out, const Levels& l) {
  return out << "(" << int(l.red) << ", " << int(l.green) << ", " << int(l.blue) << ")";
}

Levels TableEntry(uint8_t index) {
  Levels l{};
  platform::ReadColour(index, l.red, l.green, l.blue);
  return l;
}

// Custom colour e holds red 10 + e, green 20 + e, blue 30 + e.
ImageRecord RecordWithDistinctColours() {
  // All fifteen levels differ and stay below 64, so a swapped channel or entry cannot go unnoticed
  // and no level is cut.
  ImageRecord record;
  for (uint8_t e = 0; e < resource::kCustomColourCount; ++e) {
    record.setCustomColourWord(e, ColourWord::Red, 10 + e);
    record.setCustomColourWord(e, ColourWord::Green, 20 + e);
    record.setCustomColourWord(e, ColourWord::Blue, 30 + e);
  }
  return record;
}

using RecordColours = resource_test::MachineTest;

TEST_F(RecordColours, ApplyLoadsTheDefaultsAndTheCustomColoursAtTheBase) {
  // Entries 15 and 32 lie just outside 16 to 31 and must keep these values.
  platform::WriteColour(15, 1, 2, 3);
  platform::WriteColour(32, 4, 5, 6);
  resource::ApplyRecordColours(RecordWithDistinctColours(), 16);

  // Custom colours 0 to 4 belong to colours 8, 4, 12, 2 and 10, here with 16 added.
  const std::array<uint8_t, 5> customEntries = {24, 20, 28, 18, 26};
  for (uint8_t e = 0; e < 5; ++e) {
    EXPECT_EQ(TableEntry(customEntries[e]), (Levels{uint8_t(10 + e), uint8_t(20 + e), uint8_t(30 + e)}))
        << "custom colour " << int(e);
  }
  for (uint8_t v : {0, 1, 3, 5, 6, 7, 9, 11, 13, 14, 15}) {
    const auto& stored = resource::DefaultPalette[v];
    EXPECT_EQ(TableEntry(16 + v),
              (Levels{uint8_t(stored.red & 63), uint8_t(stored.green & 63), uint8_t(stored.blue & 63)}))
        << "colour " << int(v);
  }
  EXPECT_EQ(TableEntry(15), (Levels{1, 2, 3}));
  EXPECT_EQ(TableEntry(32), (Levels{4, 5, 6}));
}

TEST_F(RecordColours, StoredWordsAreRedBlueGreen) {
  ImageRecord record;
  record.setCustomColourWord(0, ColourWord::Red, 63);
  record.setCustomColourWord(1, ColourWord::Blue, 63);  // the second word of the entry
  // Byte 5316, written directly so that the position of green is checked without the accessor.
  record.bytes[5300 + 6 * 2 + 4] = 63;                   // the third word of entry 2
  resource::ApplyRecordColours(record, 0);
  EXPECT_EQ(TableEntry(8), (Levels{63, 0, 0}));
  EXPECT_EQ(TableEntry(4), (Levels{0, 0, 63}));
  EXPECT_EQ(TableEntry(12), (Levels{0, 63, 0}));
}

TEST_F(RecordColours, EntriesWrapAt256) {
  resource::ApplyRecordColours(RecordWithDistinctColours(), 250);
  // 258 wraps to entry 2, which gets custom colour 0; the two below are default colours 5 and 15.
  EXPECT_EQ(TableEntry(2), (Levels{10, 20, 30}));  // 250 + 8
  EXPECT_EQ(TableEntry(255), (Levels{0, 60, 0}));   // 250 + 5
  EXPECT_EQ(TableEntry(9), (Levels{60, 60, 60}));   // 250 + 15
}

TEST_F(RecordColours, CaptureStoresRedBlueGreenInTheLowBytes) {
  platform::WriteColour(24, 10, 20, 30);
  ImageRecord record;
  resource::CaptureRecordColours(record, 16);
  EXPECT_EQ(record.customColourWord(0, ColourWord::Red), 10);
  EXPECT_EQ(record.bytes[5300], 10);
  EXPECT_EQ(record.bytes[5302], 30);
  EXPECT_EQ(record.bytes[5304], 20);
}

TEST_F(RecordColours, CaptureReadsTheFiveSlotsAndChangesNothingElse) {
  const std::array<uint8_t, 5> customEntries = {24, 20, 28, 18, 26};
  for (uint8_t e = 0; e < 5; ++e) {
    platform::WriteColour(customEntries[e], 40 + e, 50 + e, 60 - e);
  }
  // Random contents make a stray write, or a lost high byte of a colour word, visible in the
  // comparison of the whole record.
  std::mt19937 random(3);
  ImageRecord record = resource_test::RandomRecord(random);
  ImageRecord expected = record;
  for (uint8_t e = 0; e < 5; ++e) {
    expected.setCustomColourLevel(e, ColourWord::Red, 40 + e);
    expected.setCustomColourLevel(e, ColourWord::Green, 50 + e);
    expected.setCustomColourLevel(e, ColourWord::Blue, 60 - e);
  }
  resource::CaptureRecordColours(record, 16);
  const long at = resource_test::FirstDifference(expected.bytes.data(), record.bytes.data(),
                                                 resource::kImageRecordSize);
  EXPECT_EQ(at, -1) << "first differing record byte " << at;
}

}  // namespace
