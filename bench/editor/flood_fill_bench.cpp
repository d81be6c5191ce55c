// The four-way fill of the whole canvas, one colour throughout, started in
// its top-left block: the deepest walk a fill of the canvas takes, 10,416
// blocks. Each iteration lays the plain canvas down again outside the timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "editor/painting/flood_fill.h"
#include "graphics/frame.h"

namespace {

constexpr uint16_t kCanvasLeft = 72;
constexpr uint16_t kCanvasTop = 8;
constexpr uint16_t kCanvasRight = 295;
constexpr uint16_t kCanvasBottom = 193;
constexpr uint8_t kOld = 20;
constexpr uint8_t kNew = 27;

// The canvas in one colour inside its two-ring frame of colours 7 and 8.
void LayPlainCanvas(uint8_t* screen) {
  std::memset(screen, 1, 64000);
  for (uint16_t y = kCanvasTop - 2; y <= kCanvasBottom + 2; ++y) {
    std::memset(screen + 320 * y + kCanvasLeft - 2, 7, 2);
    std::memset(screen + 320 * y + kCanvasRight + 1, 8, 2);
    const bool frameRow = y < kCanvasTop || y > kCanvasBottom;
    std::memset(screen + 320 * y + kCanvasLeft, frameRow ? 8 : kOld, kCanvasRight - kCanvasLeft + 1);
  }
}

void BM_FourWayFillOfThePlainCanvas(benchmark::State& state) {
  const graphics::FrameSpan screen = graphics::ScreenSegment();
  for (auto _ : state) {
    state.PauseTiming();
    LayPlainCanvas(screen.data());
    state.ResumeTiming();
    editor::FloodFillBlocks(screen, kCanvasLeft + 1, kCanvasTop + 1, kNew, false);
    benchmark::DoNotOptimize(screen[kCanvasRight + 320 * kCanvasBottom]);
  }
  if (screen[kCanvasRight + 320 * kCanvasBottom] != kNew) state.SkipWithError("the fill stopped short");
}
BENCHMARK(BM_FourWayFillOfThePlainCanvas)->Unit(benchmark::kMicrosecond);

void BM_EightWayFillOfThePlainCanvas(benchmark::State& state) {
  const graphics::FrameSpan screen = graphics::ScreenSegment();
  for (auto _ : state) {
    state.PauseTiming();
    LayPlainCanvas(screen.data());
    state.ResumeTiming();
    editor::FloodFillBlocks(screen, kCanvasLeft + 1, kCanvasTop + 1, kNew, true);
    benchmark::DoNotOptimize(screen[kCanvasRight + 320 * kCanvasBottom]);
  }
  if (screen[kCanvasRight + 320 * kCanvasBottom] != kNew) state.SkipWithError("the fill stopped short");
}
BENCHMARK(BM_EightWayFillOfThePlainCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace
