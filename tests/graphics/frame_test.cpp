/*
 * Checks which memory the graphics core draws to, what presenting and clearing copy or overwrite,
 * and how palette entries, mode switches and retrace waits behave. Each test starts with the
 * screen as draw target and the frame at colour 0. Adopting a back frame and turning on
 * doubleBuffered are separate steps, and presenting copies only when both are done. A frame is the
 * first 64,000 bytes of a 65,536-byte segment, so many tests compare whole segments to catch
 * writes into the 1,536 bytes behind it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../support/frame_compare.h"
#include "graphics/frame.h"
#include "graphics_fixture.h"
#include "platform/pc/display.h"

namespace {

using frame_compare::CopySegment;
using frame_compare::Segment;
using frame_compare::SegmentsEqual;

class Frame : public graphics_test::GraphicsTest {
 protected:
  // A back frame whose every byte, behind the frame too, tells its place.
  graphics::FrameSegment& AdoptPatternedBackFrame() {
    // The fixture owns the segment because the graphics core goes on drawing to it after this
    // helper returns. TearDown resets the core before this member is destroyed.
    back_ = std::make_unique<graphics::FrameSegment>();
    // The sum is cut to eight bits: offset 0 holds 3, offset 36 holds 255 and offset 37 holds 262
    // - 256 = 6. Neighbours always differ, so a copy shifted by one byte is noticed.
    for (uint32_t i = 0; i < back_->size(); ++i) (*back_)[i] = static_cast<uint8_t>(i * 7 + 3);
    graphics::AdoptBackFrame(*back_);
    return *back_;
  }

  std::unique_ptr<graphics::FrameSegment> back_;
};

TEST_F(Frame, StartsDrawingOnTheScreenWithoutDoubleBuffering) {
  EXPECT_EQ(graphics::DrawTarget(), platform::VideoSegment());
  EXPECT_EQ(graphics::ScreenFrame(), platform::VideoSegment());
  EXPECT_EQ(graphics::BackFrame(), nullptr);
  EXPECT_FALSE(graphics::graphicsState.doubleBuffered);
}

TEST_F(Frame, AdoptedBackFrameBecomesTheDrawTarget) {
  graphics::FrameSegment& back = AdoptPatternedBackFrame();
  EXPECT_EQ(graphics::BackFrame(), back.data());
  EXPECT_EQ(graphics::DrawTarget(), back.data());
}

TEST_F(Frame, ResetReturnsToTheScreen) {
  AdoptPatternedBackFrame();
  // Set by hand, since adopting leaves the flag off and the reset would otherwise have nothing to
  // clear.
  graphics::graphicsState.doubleBuffered = true;
  graphics::ResetGraphics();
  EXPECT_EQ(graphics::DrawTarget(), graphics::ScreenFrame());
  EXPECT_EQ(graphics::BackFrame(), nullptr);
  EXPECT_FALSE(graphics::graphicsState.doubleBuffered);
}

// The back frame holds the pattern while the screen is colour 0, so an unwanted copy would change
// the screen.
TEST_F(Frame, PresentCopiesNothingWithoutDoubleBuffering) {
  AdoptPatternedBackFrame();
  const Segment before = CopySegment(Screen());
  graphics::PresentFrame();
  EXPECT_TRUE(SegmentsEqual(before, Screen()));
}

TEST_F(Frame, PresentCopiesNothingWhenTheScreenIsTheTarget) {
  Screen()[100] = 9;
  // Here the flag is on but no back frame was adopted, the reverse of the test above.
  graphics::graphicsState.doubleBuffered = true;
  const Segment before = CopySegment(Screen());
  graphics::PresentFrame();
  EXPECT_TRUE(SegmentsEqual(before, Screen()));
}

TEST_F(Frame, PresentCopiesTheFrameButNotTheBytesBehindIt) {
  graphics::FrameSegment& back = AdoptPatternedBackFrame();
  graphics::graphicsState.doubleBuffered = true;
  // The back frame has its own pattern in these last 1,536 bytes, so a copy of the full segment
  // would replace the marker 0x5A.
  for (uint32_t i = 64000; i < 65536; ++i) Screen()[i] = 0x5A;
  Segment expected{};
  std::copy_n(back.begin(), 64000, expected.begin());
  std::fill(expected.begin() + 64000, expected.end(), 0x5A);
  graphics::PresentFrame();
  EXPECT_TRUE(SegmentsEqual(expected, Screen()));
}

TEST_F(Frame, ClearWritesTheFrameOfTheTargetAndNothingBehindIt) {
  graphics::FrameSegment& back = AdoptPatternedBackFrame();
  // The copy is taken before clearing, so its bytes from 64,000 on still hold the pattern that
  // must survive.
  Segment expected = CopySegment(back.data());
  std::fill(expected.begin(), expected.begin() + 64000, 0xC3);
  const Segment screenBefore = CopySegment(Screen());
  graphics::ClearFrame(0xC3);
  EXPECT_TRUE(SegmentsEqual(expected, back.data()));
  EXPECT_TRUE(SegmentsEqual(screenBefore, Screen()));
}

TEST_F(Frame, ClearOfTheScreenLeavesTheDisplayMemoryBehindTheFrame) {
  for (uint32_t i = 0; i < 65536; ++i) Screen()[i] = 0x11;
  Segment expected;
  expected.fill(0x11);
  std::fill(expected.begin(), expected.begin() + 64000, 0x07);
  graphics::ClearFrame(0x07);
  EXPECT_TRUE(SegmentsEqual(expected, Screen()));
}

// Each component is stored modulo 64: 252 is shown as 252 - 192 = 60, 168 as 40, 64 as 0 and 255
// as 63.
struct ColourCase {
  uint8_t written[3];
  uint8_t shown[3];
};

class ColourLevels : public graphics_test::GraphicsTest,
                     public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourLevels, KeepOnlyTheLowSixBits) {
  const ColourCase c = GetParam();
  graphics::SetColour(40, c.written[0], c.written[1], c.written[2]);
  // No six-bit level can be 255, so a component that GetColour failed to write would be noticed.
  uint8_t red = 0xFF;
  uint8_t green = 0xFF;
  uint8_t blue = 0xFF;
  graphics::GetColour(40, red, green, blue);
  EXPECT_EQ(red, c.shown[0]);
  EXPECT_EQ(green, c.shown[1]);
  EXPECT_EQ(blue, c.shown[2]);
}

INSTANTIATE_TEST_SUITE_P(StoredDefaults, ColourLevels,
                         ::testing::Values(ColourCase{{252, 168, 84}, {60, 40, 20}},
                                           ColourCase{{96, 212, 0}, {32, 20, 0}},
                                           ColourCase{{63, 64, 255}, {63, 0, 63}}));

TEST_F(Frame, ColoursAreWrittenEntryByEntry) {
  graphics::SetColour(16, 1, 2, 3);
  // The neighbour is written last, so a write that strayed into entry 16 would spoil the values
  // read back below.
  graphics::SetColour(17, 4, 5, 6);
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  graphics::GetColour(16, red, green, blue);
  EXPECT_EQ((std::array<uint8_t, 3>{red, green, blue}), (std::array<uint8_t, 3>{1, 2, 3}));
}

TEST_F(Frame, GraphicsModeClearsTheFrameAndLoadsTheStandardColours) {
  // The fixture has already set this mode, so the frame and entry 15 are spoilt first; otherwise
  // the checks would pass even if the second call did nothing.
  graphics::ClearFrame(44);
  graphics::SetColour(15, 1, 1, 1);
  graphics::SetGraphicsMode();
  EXPECT_EQ(platform::CurrentVideoMode(), platform::VideoMode::Graphics);
  EXPECT_TRUE(frame_compare::FramesEqual(frame_compare::FilledFrame(0), Screen()));
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  graphics::GetColour(15, red, green, blue);
  EXPECT_EQ((std::array<uint8_t, 3>{red, green, blue}), (std::array<uint8_t, 3>{63, 63, 63}));
  graphics::GetColour(0, red, green, blue);
  EXPECT_EQ((std::array<uint8_t, 3>{red, green, blue}), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(Frame, ModeSwitchesWaitForARetraceFirst) {
  // The count is taken relative to this start, because the fixture's own mode switch comes before
  // it.
  const uint32_t start = platform::RetraceCount();
  graphics::SetTextMode();
  EXPECT_EQ(platform::CurrentVideoMode(), platform::VideoMode::Text);
  EXPECT_EQ(platform::RetraceCount(), start + 1);
  graphics::SetGraphicsMode();
  EXPECT_EQ(platform::RetraceCount(), start + 2);
}

TEST_F(Frame, EveryRetraceWaitEndsAtTheNextRetrace) {
  const uint32_t start = platform::RetraceCount();
  graphics::WaitRetrace();
  EXPECT_EQ(platform::RetraceCount(), start + 1);
  // The second wait begins right after a retrace. It must last until the following one rather than
  // return at once, which would leave the count at start + 1.
  graphics::WaitRetrace();
  EXPECT_EQ(platform::RetraceCount(), start + 2);
}

}  // namespace
