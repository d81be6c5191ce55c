// Plain copies of exactly the bytes that the codec and the canvas transfers
// produce, the yardsticks their costs are given against: the 5,208 planar
// bytes that EncodePlanar writes, and the canvas's 186 rows of 224 pixels,
// row by row as they lie in the frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "graphics/frame.h"
#include "resource/image_record.h"

namespace {

constexpr uint16_t kCanvasX = 72;
constexpr uint16_t kCanvasY = 8;
constexpr uint16_t kCanvasWidth = 224;
constexpr uint16_t kCanvasRows = 186;

void BM_CopyPlanarBytes(benchmark::State& state) {
  std::array<uint8_t, resource::kPlanesSize> source;
  source.fill(0x5A);
  std::array<uint8_t, resource::kPlanesSize> planes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source.data());
    std::memcpy(planes.data(), source.data(), planes.size());
    benchmark::DoNotOptimize(planes.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyPlanarBytes);

void BM_MemsetCanvasRows(benchmark::State& state) {
  uint8_t colour = 0;
  for (auto _ : state) {
    uint8_t* row = graphics::ScreenFrame() + kCanvasX + platform::kFrameWidth * kCanvasY;
    for (uint16_t r = 0; r < kCanvasRows; ++r) {
      std::memset(row, colour, kCanvasWidth);
      row += platform::kFrameWidth;
    }
    ++colour;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetCanvasRows);

}  // namespace
