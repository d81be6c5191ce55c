// A headless machine in the graphics mode with the graphics core in its
// start-up state: the screen is the draw target and the frame is colour 0.
// Or, for the calls handed their frame, a bare frame and no machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/frame.h"
#include "graphics/reset.h"
#include "platform/machine/machine.h"
#include "tests/support/bare_frame.h"

namespace graphics_test {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MachineSettings settings;
    settings.display = platform::DisplayKind::Headless;
    platform::StartMachine(settings, {}, "graphics_tests");
    graphics::ResetGraphics();
    graphics::SetGraphicsMode();
  }

  void TearDown() override {
    graphics::ResetGraphics();
    platform::ResetMachine();
  }

  static uint8_t* Screen() { return graphics::ScreenFrame(); }
  static graphics::FrameSpan Target() { return graphics::DrawTargetSegment(); }
};

// A bare frame with no machine started and the graphics core in its
// start-up state. The screen, which no call here is handed, stays blank.
class BareFrameTest : public ::testing::Test, protected bare_frame::BareFrame {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    graphics::ResetGraphics();
  }

  void TearDown() override {
    EXPECT_TRUE(bare_frame::ScreenIsBlank());
    graphics::ResetGraphics();
    platform::ResetMachine();
  }
};

}  // namespace graphics_test
