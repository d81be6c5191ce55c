/*
 * Checks that bitmaps of one bit a pixel draw their set bits in the ink and leave the frame alone
 * under clear bits, and how the table offset of a frame is reckoned. The fixture fills the screen
 * with a background that is not 0, so a clear bit written as colour 0 would show. Each test draws,
 * builds the expected frame separately and compares the two in full.
 */
#include "graphics/mono_bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "../support/frame_compare.h"
#include "graphics_fixture.h"

namespace {

using frame_compare::FilledFrame;
using frame_compare::FramesEqual;
using frame_compare::PaintPattern;

constexpr uint8_t kBitmapInk = 12;
constexpr uint8_t kBitmapBackground = 3;
const std::map<char, uint8_t> kBitmapLegend = {{'#', kBitmapInk}};

// The step buttons' plus and minus, one byte a row, five rows a frame.
constexpr std::array<uint8_t, 10> kPlusMinusRows = {0x08, 0x08, 0x3E, 0x08, 0x08,
                                                    0x00, 0x00, 0x3E, 0x00, 0x00};
// A frame is 1 x 5 bytes, so frame 0, the plus, starts at byte 0 and frame 1, the minus, at byte
// 5.
const graphics::MonoBitmap kPlusMinus{.bytesPerRow = 1, .rows = 5, .frames = kPlusMinusRows.data()};

class MonoBitmaps : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    // This must come first: it starts the machine and sets the graphics mode, which clears the
    // frame to 0 and would wipe the background.
    GraphicsTest::SetUp();
    graphics::ClearFrame(kBitmapBackground);
  }
};

TEST_F(MonoBitmaps, MinusFrameDrawsOnlyItsMiddleRow) {
  graphics::DrawBitmap(kPlusMinus, 1, 20, 30, kBitmapInk);
  frame_compare::Frame expected = FilledFrame(kBitmapBackground);
  // The middle row is 0x3E, binary 00111110: columns 2 to 6, so x 22 to 26, in row 2, so y 32.
  frame_compare::FillArea(expected, 22, 32, 26, 32, kBitmapInk);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(MonoBitmaps, PlusFrameSetBitsInkAndClearBitsLeaveTheFrame) {
  graphics::DrawBitmap(kPlusMinus, 0, 20, 30, kBitmapInk);
  frame_compare::Frame expected = FilledFrame(kBitmapBackground);
  PaintPattern(expected, 20, 30,
               {"....#...",
                "....#...",
                "..#####.",
                "....#...",
                "....#..."},
               kBitmapLegend);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(MonoBitmaps, FrameOfZeroBytesChangesNothing) {
  // Three rows of two bytes, all clear.
  constexpr std::array<uint8_t, 6> kBlank{};
  graphics::DrawMonoBitmap(Target(), kBlank.data(), 0, 5, 5, kBitmapInk, 2, 3);
  EXPECT_TRUE(FramesEqual(FilledFrame(kBitmapBackground), Screen()));
}

TEST_F(MonoBitmaps, RowsOfSeveralBytesGoLeftToRightBit7First) {
  // The first row, 0x81 0x01, sets columns 0, 7 and 15; the second, 0x40 0x80, sets columns 1 and
  // 8.
  constexpr std::array<uint8_t, 4> kBits = {0x81, 0x01, 0x40, 0x80};
  graphics::DrawMonoBitmap(Target(), kBits.data(), 0, 100, 50, kBitmapInk, 2, 2);
  frame_compare::Frame expected = FilledFrame(kBitmapBackground);
  PaintPattern(expected, 100, 50,
               {"#......#.......#",
                ".#......#......."},
               kBitmapLegend);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(MonoBitmaps, OnlyTheLowByteOfBytesPerRowCounts) {
  // The low byte of 0x0101 is 1, so frame 1 starts at byte 5 and the minus appears. Taken as 257,
  // it would start at byte 1,285, far past the ten-byte table.
  graphics::DrawMonoBitmap(Target(), kPlusMinusRows.data(), 1, 20, 30, kBitmapInk, 0x0101, 5);
  frame_compare::Frame expected = FilledFrame(kBitmapBackground);
  frame_compare::FillArea(expected, 22, 32, 26, 32, kBitmapInk);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(MonoBitmaps, FrameStartIsASixteenBitProduct) {
  // 4,096 frames of 16 one-byte rows are 65,536 bytes: frame 4,096 starts
  // where frame 0 does, so only the table's own 16 bytes are read.
  std::array<uint8_t, 16> rows{};
  // Marking the first and the last row shows that all 16 rows are read, in order and from the
  // table's start.
  rows[0] = 0x80;
  rows[15] = 0x01;
  graphics::DrawMonoBitmap(Target(), rows.data(), 4096, 0, 0, kBitmapInk, 1, 16);
  frame_compare::Frame expected = FilledFrame(kBitmapBackground);
  frame_compare::PixelAt(expected, 0, 0) = kBitmapInk;
  frame_compare::PixelAt(expected, 7, 15) = kBitmapInk;
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(MonoBitmaps, NoRowsOrNoBytesDrawNothing) {
  graphics::DrawMonoBitmap(Target(), kPlusMinusRows.data(), 0, 20, 30, kBitmapInk, 1, 0);
  // The low byte of 0x0100 is 0, so the five rows have no bytes to draw.
  graphics::DrawMonoBitmap(Target(), kPlusMinusRows.data(), 0, 20, 30, kBitmapInk, 0x0100, 5);
  EXPECT_TRUE(FramesEqual(FilledFrame(kBitmapBackground), Screen()));
}

}  // namespace
