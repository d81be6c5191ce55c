// A known canvas for the painting tool tests, on the headless screen or in a
// bare frame: the editor's screen background, the canvas's two-ring frame in
// colours 7 and 8, and a picture of 112 x 93 blocks given by a rule.
// Expected frames are built from the same pieces and compared exactly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "graphics/frame.h"
#include "tests/editor/editor_machine_support.h"
#include "tests/support/bare_frame.h"
#include "tests/support/frame_compare.h"
#include "tests/support/reset_all.h"

namespace painting_test {

using frame_compare::Frame;

inline constexpr uint16_t kCanvasLeft = 72;
inline constexpr uint16_t kCanvasTop = 8;
inline constexpr uint16_t kCanvasRight = 295;
inline constexpr uint16_t kCanvasBottom = 193;
inline constexpr uint16_t kBlocksAcross = 112;
inline constexpr uint16_t kBlocksDown = 93;
inline constexpr uint32_t kCanvasBlocks = uint32_t{kBlocksAcross} * kBlocksDown;
inline constexpr uint8_t kBackground = 1;

// The colour of picture block (u, v), as a screen colour.
using BlockRule = std::function<uint8_t(uint16_t u, uint16_t v)>;

// Sets the block of the odd point (x, y): (x - 1, y - 1) to (x, y).
inline void SetBlock(Frame& frame, uint16_t x, uint16_t y, uint8_t colour) {
  frame_compare::FillArea(frame, static_cast<uint16_t>(x - 1), static_cast<uint16_t>(y - 1), x, y,
                          colour);
}

// The odd point of picture block (u, v).
inline uint16_t BlockX(uint16_t u) { return static_cast<uint16_t>(kCanvasLeft + 2 * u + 1); }
inline uint16_t BlockY(uint16_t v) { return static_cast<uint16_t>(kCanvasTop + 2 * v + 1); }

inline Frame CanvasFrame(const BlockRule& rule) {
  Frame frame = frame_compare::FilledFrame(kBackground);
  frame_compare::FillArea(frame, 70, 6, 297, 195, 7);
  frame_compare::FillArea(frame, 72, 194, 297, 195, 8);
  frame_compare::FillArea(frame, 296, 8, 297, 195, 8);
  for (uint16_t v = 0; v < kBlocksDown; ++v) {
    for (uint16_t u = 0; u < kBlocksAcross; ++u) SetBlock(frame, BlockX(u), BlockY(v), rule(u, v));
  }
  return frame;
}

// Picture colour (u + 2v) mod 16 on the screen: 0 as 0, k as 16 + k.
inline uint8_t StepPattern(uint16_t u, uint16_t v) {
  const auto k = static_cast<uint8_t>((u + 2 * v) % 16);
  return k == 0 ? 0 : static_cast<uint8_t>(16 + k);
}

inline Frame PlainCanvas(uint8_t colour) {
  return CanvasFrame([colour](uint16_t, uint16_t) { return colour; });
}

inline uint8_t* Screen() { return graphics::ScreenFrame(); }

inline void Show(const Frame& frame) { std::memcpy(Screen(), frame.data(), frame.size()); }

inline Frame ScreenNow() { return frame_compare::CopyFrame(Screen()); }

// How many canvas blocks show the colour in all four pixels.
inline uint32_t BlocksOfColour(const uint8_t* screen, uint8_t colour) {
  uint32_t count = 0;
  for (uint16_t v = 0; v < kBlocksDown; ++v) {
    for (uint16_t u = 0; u < kBlocksAcross; ++u) {
      const uint32_t p = BlockX(u) + 320u * BlockY(v);
      if (screen[p] == colour && screen[p - 1] == colour && screen[p - 320] == colour &&
          screen[p - 321] == colour) {
        ++count;
      }
    }
  }
  return count;
}

// The editor's headless machine with every part at its program-start state,
// for what is painted through the canvas's handlers, which pick the screen.
class PaintingTest : public editor_test::EditorMachineTest {};

// A bare frame for the tools that are handed one, with no machine started.
// Every layer is at its start state, and the screen, never handed to a tool
// here, must stay blank.
class BareFrameTest : public ::testing::Test, protected bare_frame::BareFrame {
 protected:
  void SetUp() override { reset_all::ResetAll(); }

  void TearDown() override {
    EXPECT_TRUE(bare_frame::ScreenIsBlank());
    reset_all::ResetAll();
  }
};

}  // namespace painting_test
