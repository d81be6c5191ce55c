// The scaled transfers between a picture and the screen: DrawScaled, which
// enlarges or shrinks a picture onto the screen, and GrabScaled, which reads
// it back, with the segment's wrap and the stamp's repeated blocks.
#include "graphics/scaled_transfer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/frame.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/picture_buffer.h"
#include "tests/support/frame_compare.h"

namespace {

using frame_compare::FilledFrame;
using frame_compare::FrameFollows;
using frame_compare::FramesEqual;
using frame_compare::Segment;
using frame_compare::SegmentsEqual;
using graphics_test::PictureBuffer;

constexpr uint8_t kScaledBackground = 0xFE;  // never a pattern colour

class ScaledDraw : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    std::memset(Screen(), kScaledBackground, 65536);
  }
};

bool Inside(uint16_t x, uint16_t y, uint16_t left, uint16_t top, uint16_t width, uint16_t rows) {
  return x >= left && x < left + width && y >= top && y < top + rows;
}

TEST_F(ScaledDraw, EditorCanvasShowsEveryPixelAsATwoByTwoBlock) {
  PictureBuffer picture(112, 93);
  picture.FillWithPattern();
  graphics::DrawScaled(picture.data(), 8, 6, 224, 185, 112, 93, 0, false);
  EXPECT_TRUE(FrameFollows(
      [&](uint16_t x, uint16_t y) {
        if (!Inside(x, y, 8, 6, 224, 186)) return kScaledBackground;
        return picture.At((x - 8) / 2, (y - 6) / 2);
      },
      Screen()));
}

TEST_F(ScaledDraw, DoublingIsExactForEveryPictureHeight) {
  // Five columns wide, so the lowest rows, which pass the segment's end and
  // wrap to its start, never land on one another.
  for (uint16_t height = 2; height <= 255; ++height) {
    SCOPED_TRACE("picture height " + std::to_string(height));
    PictureBuffer picture(5, height);
    picture.FillWithPattern();
    for (uint32_t u = 0; u < 5; ++u) picture.At(u, height) = 0xEE;  // must never show
    std::memset(Screen(), kScaledBackground, 65536);
    const auto lastRow = static_cast<uint16_t>(2 * height - 1);
    graphics::DrawScaled(picture.data(), 3, 0, 10, lastRow, 5, height, 0, false);
    Segment expected;
    expected.fill(kScaledBackground);
    for (uint32_t r = 0; r <= lastRow; ++r) {
      for (uint32_t k = 0; k < 10; ++k) {
        expected[static_cast<uint16_t>(3 + k + 320 * r)] = picture.At(k / 2, r / 2);
      }
    }
    ASSERT_TRUE(SegmentsEqual(expected, Screen()));
  }
}

TEST_F(ScaledDraw, ViewerPictureIsEnlargedToThreeHalvesOrSo) {
  PictureBuffer picture(112, 93);
  picture.FillWithPattern();
  graphics::DrawScaled(picture.data(), 86, 39, 149, 122, 112, 93, 0, false);
  EXPECT_TRUE(FrameFollows(
      [&](uint16_t x, uint16_t y) {
        if (!Inside(x, y, 86, 39, 149, 123)) return kScaledBackground;
        const uint32_t k = x - 86u;
        const uint32_t r = y - 39u;
        return picture.At(3 * k / 4, 195 * r / 256);
      },
      Screen()));
}

TEST_F(ScaledDraw, TransparentLeavesTheScreenWherePixelsAreZero) {
  // One row and its spare row, one screen row each.
  PictureBuffer picture(4, 1);
  picture.FillWithPattern();
  picture.At(1, 0) = 0;
  picture.At(2, 1) = 0;
  graphics::DrawScaled(picture.data(), 10, 10, 4, 1, 4, 1, 0, true);
  frame_compare::Frame expected = FilledFrame(kScaledBackground);
  for (uint16_t v = 0; v < 2; ++v) {
    for (uint16_t u = 0; u < 4; ++u) {
      if (picture.At(u, v) != 0) frame_compare::PixelAt(expected, 10 + u, 10 + v) = picture.At(u, v);
    }
  }
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(ScaledDraw, OpaqueWritesZeroPixelsAsColourZero) {
  PictureBuffer picture(4, 1);
  picture.FillWithPattern();
  picture.At(1, 0) = 0;
  picture.At(2, 1) = 0;
  graphics::DrawScaled(picture.data(), 10, 10, 4, 1, 4, 1, 0, false);
  frame_compare::Frame expected = FilledFrame(kScaledBackground);
  for (uint16_t v = 0; v < 2; ++v) {
    for (uint16_t u = 0; u < 4; ++u) frame_compare::PixelAt(expected, 10 + u, 10 + v) = picture.At(u, v);
  }
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

TEST_F(ScaledDraw, WidthOneTakesPictureColumnZeroOfEachRow) {
  PictureBuffer picture(16, 5);
  picture.FillWithPattern();
  graphics::DrawScaled(picture.data(), 100, 20, 1, 9, 16, 5, 0, false);
  // stepY = 1,280 div 9 = 142: screen row r shows picture row 142 r div 256.
  constexpr std::array<uint16_t, 10> kRows = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
  frame_compare::Frame expected = FilledFrame(kScaledBackground);
  for (uint16_t r = 0; r < kRows.size(); ++r) frame_compare::PixelAt(expected, 100, 20 + r) = picture.At(0, kRows[r]);
  EXPECT_TRUE(FramesEqual(expected, Screen()));
}

struct TaperCase {
  uint16_t taper;
  std::array<uint16_t, 8> steps;  // the horizontal step of rows 0 to 7
};

class Taper : public ScaledDraw, public ::testing::WithParamInterface<TaperCase> {};

TEST_P(Taper, LowersTheStepBeforeEveryRowFromTheFirst) {
  // 64 pixels over 64 columns: the untapered step is 256, one pixel each.
  // Eight rows of a picture seven high: row 7 is the spare row.
  const TaperCase c = GetParam();
  PictureBuffer picture(64, 7);
  picture.FillWithPattern();
  graphics::DrawScaled(picture.data(), 20, 30, 64, 7, 64, 7, c.taper, false);
  EXPECT_TRUE(FrameFollows(
      [&](uint16_t x, uint16_t y) {
        if (!Inside(x, y, 20, 30, 64, 8)) return kScaledBackground;
        const uint32_t k = x - 20u;
        const uint32_t r = y - 30u;
        return picture.At(k * c.steps[r] / 256, r);
      },
      Screen()));
}

INSTANTIATE_TEST_SUITE_P(
    Tapers, Taper,
    ::testing::Values(TaperCase{0, {256, 256, 256, 256, 256, 256, 256, 256}},
                      TaperCase{256, {255, 254, 253, 252, 251, 250, 249, 248}},
                      TaperCase{128, {256, 255, 255, 254, 254, 253, 253, 252}},
                      TaperCase{384, {255, 253, 252, 250, 249, 247, 246, 244}}));

TEST_F(ScaledDraw, DrawsOnTheScreenWhateverTheDrawTarget) {
  auto back = std::make_unique<graphics::FrameSegment>();
  back->fill(0);
  graphics::AdoptBackFrame(*back);
  PictureBuffer picture(2, 1);
  picture.FillWithPattern();
  graphics::DrawScaled(picture.data(), 0, 0, 2, 1, 2, 1, 0, false);
  EXPECT_EQ(Screen()[0], picture.At(0, 0));
  EXPECT_EQ(Screen()[321], picture.At(1, 1));
  EXPECT_TRUE(FramesEqual(FilledFrame(0), back->data()));
}

using ScaledTransferInABareFrame = graphics_test::BareFrameTest;

TEST_F(ScaledTransferInABareFrame, DrawAndGrabUseTheFrameTheyAreHanded) {
  PictureBuffer picture(112, 93);
  picture.FillWithPattern();
  graphics::DrawScaled(Target(), picture.data(), 8, 6, 224, 185, 112, 93, 0, false);
  EXPECT_TRUE(FrameFollows(
      [&](uint16_t x, uint16_t y) -> uint8_t {
        if (!Inside(x, y, 8, 6, 224, 186)) return 0;
        return picture.At((x - 8) / 2, (y - 6) / 2);
      },
      Bytes()));

  PictureBuffer grabbed(112, 93, 0xEE);
  graphics::GrabScaled(Target(), grabbed.data(), 8, 6, 224, 185, 112, 93);
  for (uint32_t v = 0; v < 93; ++v) {
    for (uint32_t u = 0; u < 112; ++u) {
      ASSERT_EQ(grabbed.At(u, v), picture.At(u, v)) << "picture pixel " << u << ", " << v;
    }
  }
}

TEST_F(ScaledDraw, NoColumnsOrNoLastRowDrawsNothing) {
  PictureBuffer picture(2, 2);
  picture.FillWithPattern();
  graphics::DrawScaled(picture.data(), 0, 0, 0, 5, 2, 2, 0, false);
  graphics::DrawScaled(picture.data(), 0, 0, 5, 0, 2, 2, 0, true);
  EXPECT_TRUE(FramesEqual(FilledFrame(kScaledBackground), Screen()));
}

TEST_F(ScaledDraw, PictureInsideTheScreenIsReadAsTheRowsAboveLeftIt) {
  // The picture lies on screen row 101, the second row it is drawn on, so
  // that row reads the picture while it overwrites it: the drawing must go
  // pixel by pixel and row by row, as stated.
  for (uint32_t i = 0; i < 65536; ++i) Screen()[i] = static_cast<uint8_t>(i * 7 + 3);
  constexpr uint16_t kPicture = 320 * 101;
  Segment expected = frame_compare::CopySegment(Screen());
  // 8 x 4 pixels over 16 columns and 8 rows: stepX 128, stepY 1,024 div 7 = 146.
  uint32_t rowAccumulator = 0;
  for (uint32_t r = 0; r <= 7; ++r) {
    uint32_t column = (rowAccumulator >> 8) * 8 * 256;
    for (uint32_t k = 0; k < 16; ++k) {
      expected[320 * (100 + r) + k] = expected[kPicture + (column >> 8)];
      column += 128;
    }
    rowAccumulator += 146;
  }
  graphics::DrawScaled(Screen() + kPicture, 0, 100, 16, 7, 8, 4, 0, false);
  EXPECT_TRUE(SegmentsEqual(expected, Screen()));
}

class SegmentEnd : public ScaledDraw, public ::testing::WithParamInterface<bool> {};

TEST_P(SegmentEnd, RowsCrossingItCarryOnAtTheSegmentStart) {
  // (250, 204) is offset 65,530; the second row starts at 65,850 = 314.
  PictureBuffer picture(10, 1);
  picture.FillWithPattern();
  picture.At(8, 0) = 0;
  const bool transparent = GetParam();
  graphics::DrawScaled(picture.data(), 250, 204, 10, 1, 10, 1, 0, transparent);
  Segment expected;
  expected.fill(kScaledBackground);
  for (uint32_t k = 0; k < 10; ++k) {
    expected[static_cast<uint16_t>(65530 + k)] = picture.At(k, 0);
    expected[314 + k] = picture.At(k, 1);
  }
  if (transparent) expected[2] = kScaledBackground;  // picture pixel (8, 0) is 0
  EXPECT_TRUE(SegmentsEqual(expected, Screen()));
}

INSTANTIATE_TEST_SUITE_P(OpaqueAndTransparent, SegmentEnd, ::testing::Bool());

constexpr uint8_t kUntouched = 0xEE;

// A picture pixel that names the first difference, for readable failures.
::testing::AssertionResult PicturesEqual(const PictureBuffer& expected, const PictureBuffer& actual) {
  for (uint32_t v = 0; v <= expected.height(); ++v) {
    for (uint32_t u = 0; u < expected.width(); ++u) {
      if (expected.At(u, v) != actual.At(u, v)) {
        return ::testing::AssertionFailure()
               << "first differing picture pixel (" << u << ", " << v << "): expected "
               << int{expected.At(u, v)} << ", actual " << int{actual.At(u, v)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class ScaledGrab : public graphics_test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    for (uint32_t y = 0; y < 200; ++y) {
      for (uint32_t x = 0; x < 320; ++x) Screen()[x + 320 * y] = ScreenPixel(x, y);
    }
  }

  static uint8_t ScreenPixel(uint32_t x, uint32_t y) {
    return static_cast<uint8_t>((x * 3 + y * 5) % 233);
  }
};

TEST_F(ScaledGrab, EditorCanvasKeepsTheBottomRightPixelOfEachBlock) {
  PictureBuffer picture(112, 93, kUntouched);
  graphics::GrabScaled(picture.data(), 8, 6, 224, 186, 112, 93);
  PictureBuffer expected(112, 93);
  for (uint32_t v = 0; v < 93; ++v) {
    for (uint32_t u = 0; u < 112; ++u) expected.At(u, v) = ScreenPixel(8 + 2 * u + 1, 6 + 2 * v + 1);
  }
  // The screen row just below the canvas lands in the spare 94th row.
  for (uint32_t u = 0; u < 112; ++u) expected.At(u, 93) = ScreenPixel(8 + 2 * u + 1, 6 + 186);
  EXPECT_TRUE(PicturesEqual(expected, picture));
}

TEST_F(ScaledGrab, LargerPictureKeepsThePixelsNoScreenPixelLandsOn) {
  // A 10 x 10 area into 20 x 20: stepX 512, stepY 5,120 div 9 = 568.
  PictureBuffer picture(20, 20, kUntouched);
  graphics::GrabScaled(picture.data(), 30, 40, 10, 9, 20, 20);
  constexpr std::array<uint32_t, 10> kRows = {0, 2, 4, 6, 8, 11, 13, 15, 17, 19};
  PictureBuffer expected(20, 20, kUntouched);
  for (uint32_t r = 0; r < kRows.size(); ++r) {
    for (uint32_t k = 0; k < 10; ++k) expected.At(2 * k, kRows[r]) = ScreenPixel(30 + k, 40 + r);
  }
  EXPECT_TRUE(PicturesEqual(expected, picture));
}

TEST_F(ScaledGrab, SmallerPictureKeepsTheLastScreenPixelStored) {
  // A 6 x 6 area into 2 x 2: stepX 85 puts columns 0-3 on u = 0 and 4-5 on
  // u = 1; stepY 102 puts rows 0-2 on v = 0 and 3-5 on v = 1.
  PictureBuffer picture(2, 2, kUntouched);
  graphics::GrabScaled(picture.data(), 50, 60, 6, 5, 2, 2);
  PictureBuffer expected(2, 2, kUntouched);
  expected.At(0, 0) = ScreenPixel(53, 62);
  expected.At(1, 0) = ScreenPixel(55, 62);
  expected.At(0, 1) = ScreenPixel(53, 65);
  expected.At(1, 1) = ScreenPixel(55, 65);
  EXPECT_TRUE(PicturesEqual(expected, picture));
}

TEST_F(ScaledGrab, ReadsTheScreenWhateverTheDrawTarget) {
  auto back = std::make_unique<graphics::FrameSegment>();
  back->fill(0);
  graphics::AdoptBackFrame(*back);
  PictureBuffer picture(1, 1, kUntouched);
  graphics::GrabScaled(picture.data(), 7, 9, 1, 1, 1, 1);
  EXPECT_EQ(picture.At(0, 0), ScreenPixel(7, 9));
  EXPECT_EQ(picture.At(0, 1), ScreenPixel(7, 10));
}

TEST_F(ScaledGrab, RowsCrossingTheSegmentEndCarryOnAtItsStart) {
  // (250, 204) is offset 65,530: the row reads six bytes behind the frame,
  // then the first four of the segment; the second row starts at 314.
  for (uint32_t i = 64000; i < 65536; ++i) Screen()[i] = static_cast<uint8_t>(i);
  PictureBuffer picture(10, 1, kUntouched);
  graphics::GrabScaled(picture.data(), 250, 204, 10, 1, 10, 1);
  PictureBuffer expected(10, 1);
  for (uint32_t k = 0; k < 10; ++k) {
    expected.At(k, 0) = Screen()[static_cast<uint16_t>(65530 + k)];
    expected.At(k, 1) = Screen()[314 + k];
  }
  EXPECT_TRUE(PicturesEqual(expected, picture));
}

TEST_F(ScaledGrab, NoColumnsOrNoLastRowReadsNothing) {
  PictureBuffer picture(4, 4, kUntouched);
  graphics::GrabScaled(picture.data(), 0, 0, 0, 7, 4, 4);
  graphics::GrabScaled(picture.data(), 0, 0, 8, 0, 4, 4);
  EXPECT_TRUE(PicturesEqual(PictureBuffer(4, 4, kUntouched), picture));
}

TEST_F(ScaledGrab, PictureInsideTheScreenTakesEveryRowInTurn) {
  // The picture lies on screen row 101, the second row of the area: what
  // the first row stores there is what the second row then reads.
  constexpr uint16_t kPicture = 320 * 101;
  frame_compare::Segment expected = frame_compare::CopySegment(Screen());
  // 16 columns and 8 rows into 8 x 4: stepX 128, stepY 1,024 div 7 = 146.
  uint32_t rowAccumulator = 0;
  for (uint32_t r = 0; r <= 7; ++r) {
    uint32_t column = (rowAccumulator >> 8) * 8 * 256;
    for (uint32_t k = 0; k < 16; ++k) {
      expected[kPicture + (column >> 8)] = expected[320 * (100 + r) + k];
      column += 128;
    }
    rowAccumulator += 146;
  }
  graphics::GrabScaled(Screen() + kPicture, 0, 100, 16, 7, 8, 4);
  EXPECT_TRUE(frame_compare::SegmentsEqual(expected, Screen()));
}

TEST_F(ScaledGrab, StampedCopyRepeatsEachClipPixelAsABlock) {
  // The rectangle tool's copy and stamp of a 3 x 2 piece of the canvas.
  PictureBuffer clip(3, 2, kUntouched);
  graphics::GrabScaled(clip.data(), 20, 30, 6, 4, 3, 2);
  graphics::DrawScaled(clip.data(), 100, 120, 6, 3, 3, 2, 0, false);
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 6; ++x) {
      EXPECT_EQ(Screen()[100 + x + 320 * (120 + y)], ScreenPixel(20 + (x / 2) * 2 + 1, 30 + (y / 2) * 2 + 1))
          << "at (" << x << ", " << y << ")";
    }
  }
}

TEST_F(ScaledGrab, StampOfOneRowShowsTheClipRowAndTheSpareRow) {
  // With h = 1 the grab writes clip row 1 from the screen row below the
  // piece, and the stamp's second row shows it.
  PictureBuffer clip(3, 1, kUntouched);
  graphics::GrabScaled(clip.data(), 20, 30, 6, 2, 3, 1);
  graphics::DrawScaled(clip.data(), 100, 120, 6, 1, 3, 1, 0, false);
  for (uint32_t x = 0; x < 6; ++x) {
    const uint32_t column = 20 + (x / 2) * 2 + 1;
    EXPECT_EQ(Screen()[100 + x + 320 * 120], ScreenPixel(column, 31)) << "x " << x;
    EXPECT_EQ(Screen()[100 + x + 320 * 121], ScreenPixel(column, 32)) << "x " << x;
  }
}

}  // namespace
