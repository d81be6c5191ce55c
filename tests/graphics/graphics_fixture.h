// A headless machine in the graphics mode with the graphics core in its
// start-up state: the screen is the draw target and the frame is colour 0.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/frame.h"
#include "graphics/reset.h"
#include "platform/machine/machine.h"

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
};

}  // namespace graphics_test
