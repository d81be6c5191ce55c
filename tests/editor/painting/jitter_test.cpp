// The jitter: nine swaps of random blocks among the 3 x 3 around the
// pointer, the draws taken from the shared generator. The expected swaps
// come from a generator written here from its definition. The swaps are
// made in a bare frame, the tool's on the screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/layout.h"
#include "editor/painting/canvas_handlers.h"
#include "editor/painting/jitter.h"
#include "editor/painting/tools.h"
#include "platform/pc/random.h"
#include "tests/editor/painting/painting_canvas.h"

namespace {

using frame_compare::FramesEqual;
using frame_compare::PixelAt;
using painting_test::Frame;
using painting_test::ScreenNow;
using painting_test::Show;

// seed := seed x 134775813 + 1 (mod 2^32), then (seed x n) div 2^32.
struct ReferenceRandom {
  uint32_t seed;
  uint16_t Next(uint16_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<uint16_t>((uint64_t{seed} * n) >> 32);
  }
};

// A 2 x 2 block as its top row and its bottom row.
struct Block {
  std::array<uint8_t, 2> top;
  std::array<uint8_t, 2> bottom;
};

// The 3 x 3 blocks around a centre block, indexed [row + 1][column + 1].
using Neighbourhood = std::array<std::array<Block, 3>, 3>;

Neighbourhood Read(const Frame& frame, uint16_t left, uint16_t top) {
  Neighbourhood blocks;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const auto x = static_cast<uint16_t>(left + 2 * c);
      const auto y = static_cast<uint16_t>(top + 2 * r);
      blocks[r][c] = Block{{PixelAt(frame, x, y), PixelAt(frame, x + 1, y)},
                           {PixelAt(frame, x, y + 1), PixelAt(frame, x + 1, y + 1)}};
    }
  }
  return blocks;
}

void Write(Frame& frame, uint16_t left, uint16_t top, const Neighbourhood& blocks) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const auto x = static_cast<uint16_t>(left + 2 * c);
      const auto y = static_cast<uint16_t>(top + 2 * r);
      PixelAt(frame, x, y) = blocks[r][c].top[0];
      PixelAt(frame, x + 1, y) = blocks[r][c].top[1];
      PixelAt(frame, x, y + 1) = blocks[r][c].bottom[0];
      PixelAt(frame, x + 1, y + 1) = blocks[r][c].bottom[1];
    }
  }
}

// Nine swaps as the jitter makes them around the block whose top-left pixel
// is (x, y): two blocks drawn column then row each; each takes the other's
// top row in both its rows.
Frame ExpectedJitter(Frame frame, uint16_t x, uint16_t y, uint32_t seed) {
  ReferenceRandom random{seed};
  const auto left = static_cast<uint16_t>(x - 2);
  const auto top = static_cast<uint16_t>(y - 2);
  Neighbourhood blocks = Read(frame, left, top);
  for (int swap = 0; swap < 9; ++swap) {
    const int ac = random.Next(3);
    const int ar = random.Next(3);
    const int bc = random.Next(3);
    const int br = random.Next(3);
    const auto topA = blocks[ar][ac].top;
    const auto topB = blocks[br][bc].top;
    blocks[br][bc] = Block{topA, topA};
    blocks[ar][ac] = Block{topB, topB};
  }
  Write(frame, left, top, blocks);
  return frame;
}

// A canvas whose every pixel differs from its neighbours, so that a block
// shows which rows it took.
Frame PixelPattern() {
  Frame frame = painting_test::PlainCanvas(17);
  for (uint16_t y = 8; y <= 193; ++y) {
    for (uint16_t x = 72; x <= 295; ++x) PixelAt(frame, x, y) = static_cast<uint8_t>(32 + (x + 13 * y) % 200);
  }
  return frame;
}

class JitterTest : public painting_test::BareFrameTest {};

TEST_F(JitterTest, NineSwapsFollowTheGeneratorFromAFixedSeed) {
  for (const uint32_t seed : {0u, 12345u, 0xDEADBEEFu}) {
    const Frame before = PixelPattern();
    Lay(before);
    platform::SetRandomSeed(seed);
    editor::JitterBlocks(Target(), 150, 100, 3, 3, 9);
    EXPECT_TRUE(FramesEqual(ExpectedJitter(before, 150, 100, seed), Painted())) << "seed " << seed;

    ReferenceRandom random{seed};
    for (int draw = 0; draw < 36; ++draw) random.Next(3);
    EXPECT_EQ(platform::RandomSeed(), random.seed);
  }
}

class JitterToolTest : public painting_test::PaintingTest {};

TEST_F(JitterToolTest, ToolPaintsTheBlockFirstThenJittersAroundIt) {
  const Frame before = PixelPattern();
  Show(before);
  platform::SetRandomSeed(777);
  editor::editorState.selectedColour = 3;
  editor::editorState.currentTool = editor::Jitter;
  editor::PaintAt(150, 100, 0, 0, &editor::layoutState.canvasPainter);

  Frame painted = before;
  frame_compare::FillArea(painted, 150, 100, 151, 101, 19);
  EXPECT_TRUE(FramesEqual(ExpectedJitter(painted, 150, 100, 777), ScreenNow()));
}

TEST_F(JitterToolTest, ColourZeroJittersWithoutPainting) {
  const Frame before = PixelPattern();
  Show(before);
  platform::SetRandomSeed(4242);
  editor::editorState.selectedColour = -16;
  editor::editorState.currentTool = editor::Jitter;
  editor::PaintAt(201, 151, 0, 0, &editor::layoutState.canvasPainter);
  EXPECT_TRUE(FramesEqual(ExpectedJitter(before, 200, 150, 4242), ScreenNow()));
}

TEST_F(JitterToolTest, NoDrawsOnTheOutermostRing) {
  const Frame before = PixelPattern();
  Show(before);
  platform::SetRandomSeed(99);
  editor::editorState.selectedColour = 5;
  editor::editorState.currentTool = editor::Jitter;
  editor::PaintAt(295, 100, 0, 0, &editor::layoutState.canvasPainter);
  EXPECT_TRUE(FramesEqual(before, ScreenNow()));
  EXPECT_EQ(platform::RandomSeed(), 99u);
}

}  // namespace
