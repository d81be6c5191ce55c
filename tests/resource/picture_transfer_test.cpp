/*
 * Loads and saves whole pictures through a real scratch file, then checks the pixels, the colour
 * table and the bytes on disk. A test writes its file with OpenWith, calls LoadPicture and
 * SavePicture on the fixture's shared record and pixels, and reads the result back. The record has
 * to stay the same object between load and save, since it carries what pixels and colour levels
 * cannot. Base 16 puts a picture's colours in table entries 16 to 31.
 */
#include "resource/picture_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "platform/pc/display.h"
#include "resource/planar_codec.h"
#include "tests/resource/resource_test_support.h"

namespace {

using resource::ColourWord;
using resource::ImagePixels;
using resource::ImageRecord;
using resource::kImageRecordSize;
using resource_test::ResourceFileBytes;
using resource_test::ReadBytes;

class PictureTransfer : public resource_test::MachineTest {
 protected:
  std::filesystem::path FilePath() const { return scratch_.Path("Resource.qrb"); }

  void OpenWith(const std::vector<uint8_t>& bytes) {
    resource_test::WriteBytes(FilePath(), bytes);
    ASSERT_TRUE(resource::OpenResourceFile(file_, resource_test::NameOf(FilePath())));
  }

  std::vector<uint8_t> FileNow() {
    // Closing first makes sure buffered writes are on disk before the path is read, so a test
    // calls this last.
    file_.Close();
    return ReadBytes(FilePath());
  }

  resource_test::ScratchDirectory scratch_;
  resource::ResourceFile file_;
  ImageRecord record_;
  ImagePixels pixels_;
};

TEST_F(PictureTransfer, LoadAndSaveReproduceEveryByteOfTheRecord) {
  std::mt19937 random(21);
  const std::vector<ImageRecord> records = {resource_test::RandomRecord(random),
                                            resource_test::RandomRecord(random),
                                            resource_test::RandomRecord(random)};
  const std::vector<uint8_t> original = ResourceFileBytes(records);
  OpenWith(original);
  // The middle of three records is used, so a wrong offset would show as damage to a neighbour on
  // either side.
  resource::LoadPicture(file_, record_, pixels_, 1, 16);
  resource::SavePicture(file_, record_, pixels_, 1, 16);
  const std::vector<uint8_t> after = FileNow();
  ASSERT_EQ(after.size(), original.size());
  const long at = resource_test::FirstDifference(original.data(), after.data(), after.size());
  EXPECT_EQ(at, -1) << "first differing file byte " << at;
}

TEST_F(PictureTransfer, LoadDecodesWithColourZeroKeptAndAppliesTheColours) {
  ImageRecord stored;
  stored.planes()[0] = 0x80;   // pixel (0, 0) colour 8
  stored.planes()[42] = 0x40;  // pixel (1, 0) colour 1
  stored.setCustomColourWord(0, ColourWord::Red, 7);
  OpenWith(ResourceFileBytes({stored}));
  resource::LoadPicture(file_, record_, pixels_, 0, 16);
  ImagePixels expected;
  // Colour 8 at base 16 gives 24, and custom colour 0 is the one that sets this table entry.
  expected.bytes[0] = 24;
  expected.bytes[1] = 17;
  EXPECT_TRUE(resource_test::SamePicture(expected, pixels_));
  uint8_t red = 0, green = 0, blue = 0;
  platform::ReadColour(24, red, green, blue);
  EXPECT_EQ(red, 7);
}

TEST_F(PictureTransfer, ALevelAboveSixtyThreeComesBackAsItsLowSixBits) {
  ImageRecord stored;
  // The low byte 0xC8 is 200, which comes back as 8, while the high byte 0x12 survives, giving
  // 0x1208.
  stored.setCustomColourWord(3, ColourWord::Blue, 0x12C8);  // level 200
  OpenWith(ResourceFileBytes({stored}));
  resource::LoadPicture(file_, record_, pixels_, 0, 16);
  resource::SavePicture(file_, record_, pixels_, 0, 16);
  ImageRecord back;
  resource::ReadImageRecord(file_, back, 0);
  EXPECT_EQ(back.customColourWord(3, ColourWord::Blue), 0x1200 | (200 & 63));
}

TEST_F(PictureTransfer, AnEmptyFileLoadsBlankAndSavesAFullRecord) {
  OpenWith({});
  // Entry 24 starts at full white, so the zeros read below must come from the load.
  platform::WriteColour(24, 63, 63, 63);
  resource::LoadPicture(file_, record_, pixels_, 0, 16);
  EXPECT_TRUE(resource_test::SamePicture(ImagePixels{}, pixels_));
  uint8_t red = 1, green = 1, blue = 1;
  platform::ReadColour(24, red, green, blue);
  EXPECT_EQ(red + green + blue, 0);
  resource::SavePicture(file_, record_, pixels_, 0, 16);
  EXPECT_EQ(FileNow(), std::vector<uint8_t>(kImageRecordSize, 0));
}

TEST_F(PictureTransfer, ARecordBeyondTheEndShowsTheLastOneAndSavesItUnderTheNewNumber) {
  std::mt19937 random(5);
  const ImageRecord first = resource_test::RandomRecord(random);
  OpenWith(ResourceFileBytes({first}));
  resource::LoadPicture(file_, record_, pixels_, 0, 16);
  const ImagePixels shown = pixels_;
  resource::LoadPicture(file_, record_, pixels_, 4, 16);
  EXPECT_TRUE(resource_test::SamePicture(shown, pixels_));
  resource::SavePicture(file_, record_, pixels_, 4, 16);
  const std::vector<uint8_t> bytes = FileNow();
  // Saving as number 4 must grow the file to records 0 to 4; the contents of 1 to 3 are not
  // checked.
  ASSERT_EQ(bytes.size(), 5u * kImageRecordSize);
  EXPECT_TRUE(std::equal(first.bytes.begin(), first.bytes.end(), bytes.begin() + 4 * kImageRecordSize));
}

}  // namespace
