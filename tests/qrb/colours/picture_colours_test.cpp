// The colours of a picture as the editor shows them, and the way back from
// eight-bit colours to six-bit levels.
#include <gtest/gtest.h>

#include "platform/pc/display.h"
#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/colours/picture_colours.h"

namespace {

TEST(QrbPictureColours, DefaultsMaskedAndCustomColoursInTheirSlots) {
  resource::ImageRecord record;
  // Stored red, green, blue words; 84 shows as 20, the high bytes count for nothing.
  qrb_test::SetCustomWords(record, 0, 0x0100 | 84, 10, 63);  // colour 8
  qrb_test::SetCustomWords(record, 3, 1, 2, 3);              // colour 2
  auto shown = qrb::ShownColours(record);
  EXPECT_EQ(shown[8], (qrb::Rgb8{81, 40, 255}));
  EXPECT_EQ(shown[2], (qrb::Rgb8{4, 8, 12}));
  EXPECT_EQ(shown[4], (qrb::Rgb8{0, 0, 0}));         // custom, all zero
  EXPECT_EQ(shown[1], (qrb::Rgb8{81, 81, 130}));     // stored 84, 84, 96
  EXPECT_EQ(shown[12], (qrb::Rgb8{0, 0, 0}));        // custom replaces 212, 208, 144
  EXPECT_EQ(shown[15], (qrb::Rgb8{243, 243, 243}));  // stored 252 shows as 60
  EXPECT_EQ(shown[0], (qrb::Rgb8{0, 0, 0}));
}

TEST(QrbPictureColours, NearestLevelUndoesTheWidening) {
  for (uint8_t level = 0; level < 64; ++level) {
    EXPECT_EQ(qrb::NearestLevel(platform::LevelToEightBits(level)), level);
  }
  EXPECT_EQ(qrb::NearestLevel(255), 63);
  EXPECT_EQ(qrb::NearestLevel(1), 0);
  EXPECT_EQ(qrb::NearestLevel(2), 0);  // halfway between 0 and 4: the lower level
  EXPECT_EQ(qrb::NearestLevel(3), 1);
  EXPECT_EQ(qrb::NearestLevel(128), 32);
}

}  // namespace
