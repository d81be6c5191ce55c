/*
 * Checks the two ways a frame leaves the machine: a raw dump of pixels and colour table, and a PNG
 * shot with colours resolved and the cursor drawn in. The fixture enters graphics mode and paints
 * diagonal stripes with known colour entries. Tests write a file into a scratch directory, read it
 * back and compare it with the video segment or with the computed stripe colours. Cursor tests
 * exempt the cursor's rectangle from that comparison.
 */
#include <cstdio>

#include "platform/pc/display.h"
#include "platform/pc/mouse_driver.h"
#include "tests/platform/platform_test_support.h"
#include "tests/platform/shot_pixels.h"

namespace {

using namespace platform;
using platform_test::MachineTest;
using platform_test::DecodeShot;
using platform_test::Rgb;
using platform_test::ScratchDirectory;

// A frame of diagonal colour stripes in entries the test sets itself.
void PaintKnownFrame() {
  uint8_t* segment = VideoSegment();
  for (uint16_t y = 0; y < kFrameHeight; ++y) {
    for (uint16_t x = 0; x < kFrameWidth; ++x) {
      // The largest index is 319 + 320 x 199 = 63999, so the 16-bit cast does not wrap.
      segment[static_cast<uint16_t>(x + kFrameWidth * y)] = static_cast<uint8_t>(40 + (x + y) % 4);
    }
  }
  segment[kFrameSize] = 99;  // behind the frame: never part of a dump
  // Colour components run from 0 to 63, and the four entries match the four stripe values 40 to
  // 43.
  WriteColour(40, 63, 0, 0);
  WriteColour(41, 0, 63, 0);
  WriteColour(42, 0, 0, 63);
  WriteColour(43, 21, 42, 1);
}

// The stripe colours as a shot must show them, widened from 0..63 to 0..255: 63 becomes 255, 21
// becomes 85, 42 becomes 170 and 1 becomes 4.
Rgb Expected(uint16_t x, uint16_t y) {
  switch ((x + y) % 4) {
    case 0: return {255, 0, 0};
    case 1: return {0, 255, 0};
    case 2: return {0, 0, 255};
    default: return {85, 170, 4};
  }
}

// Fails naming the first pixel that differs from the stripes, outside the
// rectangle that is allowed to differ.
::testing::AssertionResult ShowsStripes(const std::vector<Rgb>& shot, uint16_t skipX = 0,
                                        uint16_t skipY = 0, uint16_t skipW = 0,
                                        uint16_t skipH = 0) {
  // Checked first, because the loop indexes the shot for a full frame.
  if (shot.size() != kFrameSize) return ::testing::AssertionFailure() << "no 320 x 200 RGB PNG";
  for (uint16_t y = 0; y < kFrameHeight; ++y) {
    for (uint16_t x = 0; x < kFrameWidth; ++x) {
      // With the default width and height of 0 this matches no pixel, so the whole frame is
      // compared.
      if (x >= skipX && x < skipX + skipW && y >= skipY && y < skipY + skipH) continue;
      const Rgb got = shot[y * kFrameWidth + x];
      if (!(got == Expected(x, y))) {
        return ::testing::AssertionFailure() << "first difference at pixel (" << x << ", " << y
                                             << "): " << int(got.r) << "," << int(got.g) << ","
                                             << int(got.b);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class FrameOutputTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    platform_test::StartHeadless();
    SetVideoMode(VideoMode::Graphics);
    PaintKnownFrame();
  }
  ScratchDirectory scratch_;
};

TEST_F(FrameOutputTest, DumpHoldsTheFrameThenTheColourTable) {
  const std::string path = scratch_.Path("frame.dump");
  ASSERT_TRUE(WriteFrameDump(path));
  const std::vector<uint8_t> dump = platform_test::ReadBytes(path);
  // 64000 pixel bytes plus 256 entries of 3 bytes.
  ASSERT_EQ(dump.size(), 64768u);
  EXPECT_TRUE(std::equal(dump.begin(), dump.begin() + kFrameSize, VideoSegment()));
  const uint8_t* table = dump.data() + kFrameSize;
  // Entry n starts at byte 3n of the table, and the dump keeps the components as written, not
  // widened.
  EXPECT_EQ((std::vector<uint8_t>(table + 40 * 3, table + 44 * 3)),
            (std::vector<uint8_t>{63, 0, 0, 0, 63, 0, 0, 0, 63, 21, 42, 1}));
  // The test does not write entry 15, so this white comes from the table the machine already had.
  EXPECT_EQ((std::vector<uint8_t>(table + 15 * 3, table + 16 * 3)),
            (std::vector<uint8_t>{63, 63, 63}));
}

TEST_F(FrameOutputTest, DumpLeavesTheCursorOut) {
  MouseDriverReset();
  MouseDriverShowCursor();
  const std::string path = scratch_.Path("frame.dump");
  ASSERT_TRUE(WriteFrameDump(path));
  const std::vector<uint8_t> dump = platform_test::ReadBytes(path);
  ASSERT_EQ(dump.size(), 64768u);
  // The shown cursor must not reach the dump, which equals the segment byte for byte.
  EXPECT_TRUE(std::equal(dump.begin(), dump.begin() + kFrameSize, VideoSegment()));
}

TEST_F(FrameOutputTest, ShotShowsTheFrameThroughTheColourTable) {
  const std::string path = scratch_.Path("frame.png");
  ASSERT_TRUE(WriteFrameShot(path));
  EXPECT_TRUE(ShowsStripes(DecodeShot(path)));
}

TEST_F(FrameOutputTest, ShotDrawsTheShownCursorAtItsHotspot) {
  MouseDriverReset();  // the pointer at the centre: frame pixel (160, 100)
  MouseDriverShowCursor();
  const std::string path = scratch_.Path("cursor.png");
  ASSERT_TRUE(WriteFrameShot(path));
  const std::vector<Rgb> shot = DecodeShot(path);
  ASSERT_EQ(shot.size(), kFrameSize);
  EXPECT_EQ(shot[100 * kFrameWidth + 160], (Rgb{0, 0, 0})) << "outline at the tip";
  EXPECT_EQ(shot[105 * kFrameWidth + 162], (Rgb{255, 255, 255})) << "white inside";
  // Outside the 12 x 17 cells that start at the tip, every pixel must still be a stripe.
  EXPECT_TRUE(ShowsStripes(shot, 160, 100, 12, 17)) << "the cursor covers only its own cells";
  // The cursor goes into the shot alone; this pixel keeps its index, 40 + 260 % 4 = 40.
  EXPECT_EQ(VideoSegment()[160 + 320 * 100], 40 + (160 + 100) % 4) << "segment untouched";
}

TEST_F(FrameOutputTest, HiddenCursorIsNotDrawn) {
  MouseDriverReset();
  MouseDriverShowCursor();
  MouseDriverHideCursor();
  const std::string path = scratch_.Path("hidden.png");
  ASSERT_TRUE(WriteFrameShot(path));
  EXPECT_TRUE(ShowsStripes(DecodeShot(path)));
}

TEST_F(FrameOutputTest, CursorAtTheCornerIsCut) {
  // The restart replaces the fixture's machine, so mode and frame are set up again.
  // MouseDriverReset is left out because it would move the pointer back to the centre.
  platform_test::StartHeadless("move 319 199\n");
  SetVideoMode(VideoMode::Graphics);
  PaintKnownFrame();
  MouseDriverShowCursor();
  uint16_t x = 0, y = 0;
  MouseDriverState(x, y);
  ASSERT_EQ(x, 638);
  const std::string path = scratch_.Path("corner.png");
  ASSERT_TRUE(WriteFrameShot(path));
  const std::vector<Rgb> shot = DecodeShot(path);
  ASSERT_EQ(shot.size(), kFrameSize);
  EXPECT_EQ(shot[199 * kFrameWidth + 319], (Rgb{0, 0, 0}));
  // With the tip on the last pixel, one cursor cell lies inside the frame. A cursor that wrapped
  // to the next row or the left edge would break the stripes elsewhere.
  EXPECT_TRUE(ShowsStripes(shot, 319, 199, 1, 1));
}

TEST_F(FrameOutputTest, ShotsOfTheSameFrameAreTheSameBytes) {
  ASSERT_TRUE(WriteFrameShot(scratch_.Path("a.png")));
  ASSERT_TRUE(WriteFrameShot(scratch_.Path("b.png")));
  EXPECT_EQ(platform_test::ReadBytes(scratch_.Path("a.png")),
            platform_test::ReadBytes(scratch_.Path("b.png")));
}

TEST_F(FrameOutputTest, UnwritablePathsFail) {
  // The scratch directory has no such subdirectory, and the writers must report failure rather
  // than create it.
  EXPECT_FALSE(WriteFrameDump(scratch_.Path("missing/frame.dump")));
  EXPECT_FALSE(WriteFrameShot(scratch_.Path("missing/frame.png")));
}

}  // namespace
