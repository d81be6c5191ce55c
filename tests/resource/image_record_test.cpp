/*
 * Checks a picture record as raw bytes: its size, its zeroed start, the order of its fields and
 * how words and levels lie in them. The word tests compare single bytes too, so a setter and
 * getter sharing one wrong offset cannot pass unseen.
 */
#include "resource/image_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using resource::ColourWord;
using resource::ImageRecord;

TEST(ImageRecord, IsExactlyTheRecordBytes) {
  static_assert(sizeof(ImageRecord) == resource::kImageRecordSize);
  ImageRecord record;
  EXPECT_TRUE(std::all_of(record.bytes.begin(), record.bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST(ImageRecord, FieldsTileTheRecordInOrder) {
  ImageRecord record;
  const uint8_t* start = record.bytes.data();
  const std::vector<std::pair<const uint8_t*, size_t>> fields = {
      {start, 2},  // picture type
      {record.reservedAfterType().data(), record.reservedAfterType().size()},
      {record.planes().data(), record.planes().size()},
      {record.reservedAfterPlanes().data(), record.reservedAfterPlanes().size()},
      {record.customColours().data(), record.customColours().size()},
      {record.reservedTail().data(), record.reservedTail().size()},
  };
  // Each field must start where the one before it ended, so neither a gap nor an overlap passes.
  // With 5208 plane bytes and the colours at 5300, the type word and two reserved fields take the
  // other 92.
  size_t next = 0;
  for (const auto& [data, size] : fields) {
    EXPECT_EQ(static_cast<size_t>(data - start), next);
    next += size;
  }
  EXPECT_EQ(next, resource::kImageRecordSize);
  EXPECT_EQ(record.customColours().data() - start, 5300);
  EXPECT_EQ(record.planes().size(), 5208u);
}

TEST(ImageRecord, PictureTypeIsALittleEndianWord) {
  ImageRecord record;
  record.setPictureType(0x1234);
  EXPECT_EQ(record.bytes[0], 0x34);
  EXPECT_EQ(record.bytes[1], 0x12);
  // Set as raw bytes, so the getter is tested without the setter.
  record.bytes[0] = 105;
  record.bytes[1] = 0;
  EXPECT_EQ(record.pictureType(), resource::kNormalPicture);
}

TEST(ImageRecord, ColourWordsLieRedBlueGreen) {
  ImageRecord record;
  record.setCustomColourWord(2, ColourWord::Red, 0x0A01);
  record.setCustomColourWord(2, ColourWord::Blue, 0x0B02);
  record.setCustomColourWord(2, ColourWord::Green, 0x0C03);
  // An entry is three words of two bytes, so entry 2 starts at 5312.
  const size_t entry = 5300 + 2 * 6;
  const std::vector<uint8_t> expected = {0x01, 0x0A, 0x02, 0x0B, 0x03, 0x0C};
  EXPECT_EQ(std::vector<uint8_t>(record.bytes.begin() + entry, record.bytes.begin() + entry + 6),
            expected);
  EXPECT_EQ(record.customColourWord(2, ColourWord::Blue), 0x0B02);
  EXPECT_EQ(record.customColourLevel(2, ColourWord::Green), 0x03);
}

TEST(ImageRecord, SettingALevelKeepsTheHighByte) {
  ImageRecord record;
  record.setCustomColourWord(4, ColourWord::Green, 0xAB00);
  record.setCustomColourLevel(4, ColourWord::Green, 42);
  // 42 is 0x2A, which replaces only the low byte of 0xAB00.
  EXPECT_EQ(record.customColourWord(4, ColourWord::Green), 0xAB2A);
}

TEST(ImageRecord, OutOfRangeEntriesStayInsideTheColourField) {
  ImageRecord record;
  record.setCustomColourWord(255, ColourWord::Green, 0xFFFF);
  const auto colours = record.customColours();
  // The record starts as zeros, so two 0xFF bytes are the one word written; finding both among the
  // colours shows none landed elsewhere.
  EXPECT_EQ(std::count(record.bytes.begin(), record.bytes.end(), 0xFF), 2);
  EXPECT_EQ(std::count(colours.begin(), colours.end(), 0xFF), 2);
}

}  // namespace
