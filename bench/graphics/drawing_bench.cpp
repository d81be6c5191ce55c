// The drawing the toolkit and the editor do most, through the calls that
// draw into the DrawTarget: a panel for each of the colour strip's sixteen
// swatches, the canvas's area filled, and a line of 40 characters.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/fonts.h"
#include "graphics/panels.h"
#include "graphics/primitives.h"
#include "platform/pc/counted_string.h"

namespace {

void BM_ColourStripSwatches(benchmark::State& state) {
  for (auto _ : state) {
    for (uint16_t i = 0; i < 16; ++i) {
      graphics::DrawPanel(57, static_cast<uint16_t>(9 + 6 * i), 6, 3, 4, 4,
                          static_cast<uint8_t>(16 + i), 1);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ColourStripSwatches);

void BM_FillRectCanvas(benchmark::State& state) {
  uint8_t colour = 0;
  for (auto _ : state) {
    graphics::FillRect(72, 8, 295, 193, colour++);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillRectCanvas);

void BM_DrawTextLine(benchmark::State& state) {
  const platform::CountedString text("THE QUICK BROWN FOX JUMPS OVER THE LAZY D");
  for (auto _ : state) {
    graphics::DrawText(text, 0, 96, 15);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawTextLine);

}  // namespace
