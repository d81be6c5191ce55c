/*
 * Checks the display as a program sees it: the video segment, the colour table, the video modes
 * and the retrace count. Tests that depend on the mode or on retraces first start a headless
 * machine and then compare what they read back with fixed values. The scaling of a colour level to
 * eight bits is checked by itself, without the machine fixture.
 */
#include "platform/pc/display.h"

#include <array>

#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using platform_test::MachineTest;

class DisplayTest : public MachineTest {};

TEST_F(DisplayTest, OffsetsWrapAroundTheSegment) {
  uint8_t* segment = VideoSegment();
  const uint16_t x = 300;
  const uint16_t y = 205;  // a row below the frame: 300 + 320 * 205 = 65,900
  // The cast to 16 bits takes 65,536 off the sum: 65,900 becomes 364, which is column 44 of row 1.
  const uint16_t offset = static_cast<uint16_t>(x + kFrameWidth * y);
  EXPECT_EQ(offset, 364);
  segment[offset] = 9;
  EXPECT_EQ(segment[364], 9);
  segment[UINT16_MAX] = 7;  // the last byte of the segment, behind the frame
  EXPECT_EQ(segment[65535], 7);
}

TEST_F(DisplayTest, ColourTableKeepsTheLowSixBits) {
  struct Case {
    uint8_t written;
    uint8_t readBack;
  };
  // The value read back is the written one modulo 64: 252 - 3 * 64 = 60, 168 - 2 * 64 = 40, and 64
  // itself gives 0.
  const std::array<Case, 7> cases{{{252, 60}, {168, 40}, {84, 20}, {96, 32}, {63, 63}, {64, 0},
                                   {255, 63}}};
  for (const Case& c : cases) {
    WriteColour(200, c.written, c.written, c.written);
    uint8_t r = 0, g = 0, b = 0;
    ReadColour(200, r, g, b);
    EXPECT_EQ(r, c.readBack) << "level " << int(c.written);
    EXPECT_EQ(g, c.readBack);
    EXPECT_EQ(b, c.readBack);
  }
  // Three different levels show a mix-up of red, green and blue, which the equal levels above
  // would hide.
  WriteColour(17, 1, 2, 3);
  uint8_t r = 0, g = 0, b = 0;
  ReadColour(17, r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);
}

// The segment and the table are filled with other values first, so that the zeros and the colours
// found afterwards must come from the mode change.
TEST_F(DisplayTest, GraphicsModeClearsTheSegmentAndLoadsThePcColours) {
  platform_test::StartHeadless();
  uint8_t* segment = VideoSegment();
  for (uint32_t i = 0; i < kSegmentSize; i += 97) segment[i] = 0x5A;
  // Steps of 97 from 0 reach 65,475 and then pass the end, so the last byte is set separately.
  segment[UINT16_MAX] = 0x5A;
  for (uint16_t i = 0; i < kColourCount; ++i) WriteColour(static_cast<uint8_t>(i), 5, 6, 7);

  SetVideoMode(VideoMode::Graphics);
  EXPECT_EQ(CurrentVideoMode(), VideoMode::Graphics);
  // ASSERT stops at the first byte that is not zero instead of reporting every one in the segment.
  for (uint32_t i = 0; i < kSegmentSize; ++i) ASSERT_EQ(segment[i], 0) << "offset " << i;

  // In the entry number, bit 0 adds 42 to blue, bit 1 to green and bit 2 to red, while bit 3 adds
  // 21 to all three: entry 9 is 21, 21, 63. Entry 6 is the exception, with green at 21 instead of
  // 42.
  const std::array<std::array<uint8_t, 3>, 16> pc{{{0, 0, 0},
                                                   {0, 0, 42},
                                                   {0, 42, 0},
                                                   {0, 42, 42},
                                                   {42, 0, 0},
                                                   {42, 0, 42},
                                                   {42, 21, 0},
                                                   {42, 42, 42},
                                                   {21, 21, 21},
                                                   {21, 21, 63},
                                                   {21, 63, 21},
                                                   {21, 63, 63},
                                                   {63, 21, 21},
                                                   {63, 21, 63},
                                                   {63, 63, 21},
                                                   {63, 63, 63}}};
  for (uint8_t i = 0; i < 16; ++i) {
    uint8_t r = 0, g = 0, b = 0;
    ReadColour(i, r, g, b);
    EXPECT_EQ((std::array<uint8_t, 3>{r, g, b}), pc[i]) << "entry " << int(i);
  }
}

TEST_F(DisplayTest, StandardTableBeyondThePcColours) {
  platform_test::StartHeadless();
  SetVideoMode(VideoMode::Graphics);
  // Within the cube blue changes fastest and red slowest, and a step n of 0 to 5 gives 63 * n / 5,
  // rounded. The entry with red 2, green 3 and blue 4 is number 126: 25.2, 37.8 and 50.4 become
  // 25, 38 and 50. The grey ramp is 63 * n / 15, so entry 23, with n = 7, gives 29.
  struct Case {
    uint8_t index;
    std::array<uint8_t, 3> levels;
  };
  // Grey ramp 16 to 31, a 6 x 6 x 6 cube 32 to 247, black after it.
  const std::array<Case, 8> cases{{{16, {0, 0, 0}},
                                   {23, {29, 29, 29}},
                                   {31, {63, 63, 63}},
                                   {32, {0, 0, 0}},
                                   {33, {0, 0, 13}},
                                   {32 + 36 * 2 + 6 * 3 + 4, {25, 38, 50}},
                                   {247, {63, 63, 63}},
                                   {255, {0, 0, 0}}}};
  for (const Case& c : cases) {
    uint8_t r = 0, g = 0, b = 0;
    ReadColour(c.index, r, g, b);
    EXPECT_EQ((std::array<uint8_t, 3>{r, g, b}), c.levels) << "entry " << int(c.index);
  }
}

TEST_F(DisplayTest, TextModeEndsTheGraphicsScreen) {
  platform_test::StartHeadless();
  EXPECT_EQ(CurrentVideoMode(), VideoMode::Text);
  SetVideoMode(VideoMode::Graphics);
  SetVideoMode(VideoMode::Text);
  EXPECT_EQ(CurrentVideoMode(), VideoMode::Text);
}

TEST_F(DisplayTest, RetraceWaitEndsAtTheNextRetrace) {
  platform_test::StartHeadless();
  // Counting from the value found here keeps the test independent of retraces that passed during
  // the start.
  const uint32_t before = RetraceCount();
  WaitForRetrace();
  EXPECT_EQ(RetraceCount(), before + 1);
  WaitForRetrace();
  WaitForRetrace();
  EXPECT_EQ(RetraceCount(), before + 3);
}

TEST(LevelToEightBits, ScalesSixBitsRounded) {
  struct Case {
    uint8_t level;
    uint8_t eight;
  };
  // The result is level * 255 / 63 to the nearest whole number: 1 gives 4.05 and so 4, 32 gives
  // 129.5 and so 130, and 63 reaches the full 255.
  const std::array<Case, 6> cases{{{0, 0}, {1, 4}, {21, 85}, {32, 130}, {42, 170}, {63, 255}}};
  for (const Case& c : cases) EXPECT_EQ(LevelToEightBits(c.level), c.eight) << int(c.level);
}

}  // namespace
