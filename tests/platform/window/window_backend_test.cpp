// The window backend in a real SDL window. SDL's dummy video driver needs
// no display and draws with SDL's own software renderer, so the window
// opens anywhere SDL itself can start.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/backend.h"

namespace {

using platform::BiosKey;
using platform::detail::DisplayBackend;
using platform::detail::InputSink;
using platform::detail::MakeScreenBackend;

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Counts what the window delivers.
class CountingSink final : public InputSink {
 public:
  void KeyPressed(BiosKey) override { ++deliveries; }
  void PointerMoved(uint16_t, uint16_t) override { ++deliveries; }
  void ButtonChanged(uint16_t, bool) override { ++deliveries; }
  void CloseRequested() override { ++deliveries; }
  void RecordingToggled() override { ++deliveries; }
  void ScreenLost(platform::detail::ScreenLoss) override { ++deliveries; }
  int deliveries = 0;
};

std::vector<uint32_t> StripedFrame() {
  std::vector<uint32_t> pixels(320 * 200);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 320) % 2 ? 0xFFFFFFFFu : 0xFF0000AAu;
  return pixels;
}

TEST(WindowBackend, OpensPresentsAndClosesAWindow) {
  const ScopedVariable driver("SDL_VIDEODRIVER", "dummy");
  const std::unique_ptr<DisplayBackend> backend = MakeScreenBackend(2);
  ASSERT_NE(backend, nullptr);
  EXPECT_FALSE(backend->ScreenOpen());
  if (!backend->OpenScreen("window_test")) {
    GTEST_SKIP() << "SDL cannot start its dummy video driver on this machine";
  }
  EXPECT_TRUE(backend->ScreenOpen());
  EXPECT_TRUE(backend->OpenScreen("window_test")) << "a second open keeps the window";

  const std::vector<uint32_t> frame = StripedFrame();
  CountingSink sink;
  for (int retrace = 0; retrace < 3; ++retrace) {
    backend->Present(frame.data());
    EXPECT_FALSE(backend->PollInput(sink));
  }
  EXPECT_EQ(sink.deliveries, 0) << "no person, no input";

  backend->CloseScreen();
  EXPECT_FALSE(backend->ScreenOpen());
  EXPECT_FALSE(backend->PollInput(sink));

  ASSERT_TRUE(backend->OpenScreen("window_test")) << "the window opens again after a close";
  backend->Present(frame.data());
  EXPECT_TRUE(backend->ScreenOpen());
}

TEST(WindowBackend, ADriverThatCannotStartMeansNoScreenRatherThanACrash) {
  const ScopedVariable driver("SDL_VIDEODRIVER", "x11");
  const ScopedVariable display("DISPLAY", nullptr);
  const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
  const std::unique_ptr<DisplayBackend> backend = MakeScreenBackend(0);
  EXPECT_FALSE(backend->OpenScreen("window_test"));
  EXPECT_FALSE(backend->ScreenOpen());
  CountingSink sink;
  EXPECT_FALSE(backend->PollInput(sink));
  EXPECT_EQ(sink.deliveries, 0);
}

// Without a display SDL would fall back on its offscreen driver and run the
// program in a window nobody sees; the window must fail to open instead.
TEST(WindowBackend, NoDisplayAndNoDriverAskedForMeansNoScreen) {
  if (std::filesystem::exists("/dev/dri")) {
    GTEST_SKIP() << "this machine has a graphics device SDL could draw on directly";
  }
  const ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
  const ScopedVariable display("DISPLAY", nullptr);
  const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
  const std::unique_ptr<DisplayBackend> backend = MakeScreenBackend(0);
  EXPECT_FALSE(backend->OpenScreen("window_test"));
  EXPECT_FALSE(backend->ScreenOpen());
}

}  // namespace
