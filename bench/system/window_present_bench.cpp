// What one frame costs to show in a window at scale 3: the frame through
// the colour table, the texture upload and the render, until the window's
// thread has it on the screen. Run under a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_window
//
// Every iteration changes the frame's last pixel, so the window's check for
// an unchanged frame reads the whole frame and then draws it. Beside it, the
// part of that work done by the machine itself, without a window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/machine_state.h"
#include "platform/pc/display.h"
#include "platform/recording/frame_output.h"

namespace {

constexpr uint16_t kScale = 3;

void BM_PresentFrameAtScale3(benchmark::State& state) {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Window;
  settings.windowScale = kScale;
  platform::StartMachine(settings, {}, "present bench");
  platform::SetVideoMode(platform::VideoMode::Graphics);
  platform::detail::DisplayBackend* backend = platform::detail::Machine().backend.get();
  if (backend == nullptr || !backend->ScreenOpen()) {
    state.SkipWithError("no window could be opened");
    return;
  }
  uint8_t* frame = platform::VideoSegment();
  for (uint32_t i = 0; i < platform::kFrameSize; ++i) {
    frame[i] = static_cast<uint8_t>(i / platform::kFrameWidth + i % platform::kFrameWidth);
  }
  std::vector<uint32_t> pixels(platform::kFrameSize);
  uint8_t& last = frame[platform::kFrameSize - 1];
  for (auto _ : state) {
    ++last;
    platform::detail::ComposeVisibleFrame(pixels.data());
    backend->Present(pixels.data());
    backend->WaitForPresents();
  }
  platform::SetVideoMode(platform::VideoMode::Text);
  platform::ResetMachine();
}
BENCHMARK(BM_PresentFrameAtScale3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The machine's own share of a present: the frame through the colour
// table, with no window.
void BM_ComposeVisibleFrame(benchmark::State& state) {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  platform::StartMachine(settings, {}, "present bench");
  platform::SetVideoMode(platform::VideoMode::Graphics);
  std::vector<uint32_t> pixels(platform::kFrameSize);
  for (auto _ : state) {
    platform::detail::ComposeVisibleFrame(pixels.data());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  platform::ResetMachine();
}
BENCHMARK(BM_ComposeVisibleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
