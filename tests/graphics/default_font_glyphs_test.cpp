// The default font is a table of our own drawing; these checks keep it a
// well-formed 8 x 8 PC-style character set.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "graphics/fonts.h"

namespace {

using graphics::DefaultFontGlyphs;

// A glyph takes eight bytes, one a row, so row 2 of code 65 is byte 65 * 8 + 2 = 522.
uint8_t Row(uint16_t code, uint16_t row) { return DefaultFontGlyphs[code * 8 + row]; }

bool Blank(uint16_t code) {
  for (uint16_t row = 0; row < 8; ++row) {
    if (Row(code, row) != 0) return false;
  }
  return true;
}

TEST(DefaultFont, DescriptorIsEightByEightWithAnAdvanceOf8) {
  EXPECT_EQ(graphics::DefaultFont.glyphs, DefaultFontGlyphs.data());
  EXPECT_EQ(graphics::DefaultFont.bytesPerRow, 1);
  EXPECT_EQ(graphics::DefaultFont.advance, 8);
  EXPECT_EQ(graphics::DefaultFont.height, 8);
}

TEST(DefaultFont, NulAndSpaceAreBlank) {
  EXPECT_TRUE(Blank(0));
  EXPECT_TRUE(Blank(' '));
}

// Codes 33 to 126 are 94 glyphs. The set keeps one copy of equal shapes, so two characters drawn
// alike would leave 93 and fail the count.
TEST(DefaultFont, EveryPrintableCharacterHasItsOwnShape) {
  std::set<std::string> shapes;
  for (uint16_t code = 33; code <= 126; ++code) {
    EXPECT_FALSE(Blank(code)) << "code " << code;
    // The length of 8 is given because a glyph may hold zero rows, which would otherwise end the
    // string early.
    shapes.insert(std::string(reinterpret_cast<const char*>(&DefaultFontGlyphs[code * 8]), 8));
  }
  EXPECT_EQ(shapes.size(), 126u - 33u + 1u);
}

TEST(DefaultFont, RightColumnIsBlankSoCharactersStaySeparate) {
  for (uint16_t code = 0; code < 128; ++code) {
    // Bit 0 is the rightmost pixel of a row; with an advance of 8 it is the only gap between
    // neighbouring characters.
    for (uint16_t row = 0; row < 8; ++row) EXPECT_EQ(Row(code, row) & 1, 0) << "code " << code;
  }
}

TEST(DefaultFont, OnlyDescendersReachTheEighthRow) {
  std::string reaching;
  for (uint16_t code = 'a'; code <= 'z'; ++code) {
    // Letters are gathered in code order, so a failing comparison shows which letter is extra or
    // absent.
    if (Row(code, 7) != 0) reaching += static_cast<char>(code);
  }
  for (uint16_t code = 'A'; code <= 'Z'; ++code) EXPECT_EQ(Row(code, 7), 0) << char(code);
  for (uint16_t code = '0'; code <= '9'; ++code) EXPECT_EQ(Row(code, 7), 0) << char(code);
  EXPECT_EQ(reaching, "gjpqy");
}

TEST(DefaultFont, CodesFrom128AreBlank) {
  for (uint16_t code = 128; code < graphics::kDefaultGlyphCount; ++code) {
    EXPECT_TRUE(Blank(code)) << "code " << code;
  }
}

}  // namespace
