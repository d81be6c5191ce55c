// The editor's canvas transfers (a 112 x 93 picture shown at 224 x 186 and
// read back), against a plain per-pixel multiply-and-divide version of each
// and a memset of as many pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/frame.h"
#include "graphics/scaled_transfer.h"

namespace {

constexpr uint16_t kX = 8;
constexpr uint16_t kY = 6;
constexpr uint16_t kWidth = 224;
constexpr uint16_t kDrawLastRow = 185;
// The last row is inclusive, so 185 means 186 rows and 186 means 187. PlainGrab therefore divides
// by 187: screen row 2 still lands in picture row 0 (186 / 187), where PlainDraw takes it from
// picture row 1 (186 / 186).
constexpr uint16_t kGrabLastRow = 186;
constexpr uint16_t kPictureWidth = 112;
constexpr uint16_t kPictureHeight = 93;

std::vector<uint8_t> Picture() {
  // One row more than the picture has, 112 * 94 = 10,528 bytes; the plain versions reach no
  // further than row 92.
  std::vector<uint8_t> picture(kPictureWidth * (kPictureHeight + 1));
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 13 + 1);
  return picture;
}

// The sizes of a call, read at run time so that the plain versions really
// divide.
struct Call {
  uint16_t x, y, width, lastRow, pictureWidth, pictureHeight;
};

Call RuntimeCall(uint16_t lastRow) {
  // The volatile reads keep the compiler from folding the sizes into constants. Their order must
  // match the fields of Call.
  volatile uint16_t sizes[] = {kX, kY, kWidth, lastRow, kPictureWidth, kPictureHeight};
  return {sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5]};
}

// The same placement worked out from scratch for every pixel.
__attribute__((noinline)) void PlainDraw(const uint8_t* picture, uint8_t* screen, const Call& c) {
  for (uint32_t r = 0; r <= c.lastRow; ++r) {
    for (uint32_t k = 0; k < c.width; ++k) {
      const uint32_t u = k * c.pictureWidth / c.width;
      // The + 1 turns the last row into a row count: row 185 gives 185 * 93 / 186 = 92, the last
      // picture row, while dividing by 185 would give 93, one too far.
      const uint32_t v = r * c.pictureHeight / (c.lastRow + 1u);
      screen[(c.y + r) * 320 + c.x + k] = picture[v * c.pictureWidth + u];
    }
  }
}

// With the sizes used here several screen pixels share one picture pixel, and the last one written
// stays: columns 0 and 1 both give u = 0, so column 1 wins.
__attribute__((noinline)) void PlainGrab(uint8_t* picture, const uint8_t* screen, const Call& c) {
  for (uint32_t r = 0; r <= c.lastRow; ++r) {
    for (uint32_t k = 0; k < c.width; ++k) {
      const uint32_t u = k * c.pictureWidth / c.width;
      const uint32_t v = r * c.pictureHeight / (c.lastRow + 1u);
      picture[v * c.pictureWidth + u] = screen[(c.y + r) * 320 + c.x + k];
    }
  }
}

void BM_DrawScaledCanvas(benchmark::State& state) {
  const std::vector<uint8_t> picture = Picture();
  for (auto _ : state) {
    graphics::DrawScaled(picture.data(), kX, kY, kWidth, kDrawLastRow, kPictureWidth,
                         kPictureHeight, 0, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawScaledCanvas);

void BM_PlainDrawCanvas(benchmark::State& state) {
  const std::vector<uint8_t> picture = Picture();
  const Call call = RuntimeCall(kDrawLastRow);
  for (auto _ : state) {
    PlainDraw(picture.data(), graphics::ScreenFrame(), call);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainDrawCanvas);

void BM_GrabScaledCanvas(benchmark::State& state) {
  std::vector<uint8_t> picture = Picture();
  for (auto _ : state) {
    graphics::GrabScaled(picture.data(), kX, kY, kWidth, kGrabLastRow, kPictureWidth,
                         kPictureHeight);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GrabScaledCanvas);

void BM_PlainGrabCanvas(benchmark::State& state) {
  std::vector<uint8_t> picture = Picture();
  const Call call = RuntimeCall(kGrabLastRow);
  for (auto _ : state) {
    PlainGrab(picture.data(), graphics::ScreenFrame(), call);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainGrabCanvas);

void BM_MemsetCanvasPixels(benchmark::State& state) {
  uint8_t colour = 0;
  for (auto _ : state) {
    // One unbroken run of 224 * 186 = 41,664 bytes that crosses the frame's row ends, so it
    // matches the draw's pixel count but not its rectangle.
    std::memset(graphics::ScreenFrame() + kX + 320 * kY, colour++, kWidth * (kDrawLastRow + 1));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetCanvasPixels);

}  // namespace
