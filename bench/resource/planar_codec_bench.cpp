// The three planar conversions of one record, each beside a plain version
// that handles every pixel's four bits one at a time, and beside a copy of
// the 10,416 pixel bytes they produce.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>

#include "resource/planar_codec.h"

namespace {

using resource::ImagePixels;
using resource::kPictureHeight;
using resource::kPictureWidth;
using resource::kPlanesSize;
using Planes = std::array<uint8_t, kPlanesSize>;

// The fixed seed gives each benchmark the same record, so their times compare. The distribution
// works in int because the standard does not define it for byte types.
Planes RandomPlanes() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  Planes planes;
  for (uint8_t& b : planes) b = static_cast<uint8_t>(byte(random));
  return planes;
}

// Gathers one pixel's four bits. A picture row takes 56 bytes, 14 for each of four planes, the
// colour's highest bit first, and the leftmost pixel sits in a byte's top bit. For x = 10, y = 2
// the bytes are 113, 127, 141 and 155, read at bit 5.
uint8_t PlainColour(const Planes& planes, uint16_t x, uint16_t y) {
  const uint16_t at = static_cast<uint16_t>(56 * y + x / 8);
  const unsigned bit = 7 - x % 8;
  return static_cast<uint8_t>((((planes[at] >> bit) & 1) << 3) |
                              (((planes[at + 14] >> bit) & 1) << 2) |
                              (((planes[at + 28] >> bit) & 1) << 1) | ((planes[at + 42] >> bit) & 1));
}

void PlainDecode(const Planes& planes, ImagePixels& pixels, uint8_t base) {
  for (uint16_t y = 0; y < kPictureHeight; ++y) {
    for (uint16_t x = 0; x < kPictureWidth; ++x) {
      const uint8_t v = PlainColour(planes, x, y);
      // Colour 0 stays 0 whatever the base: with base 16, colour 5 becomes 21, and 16 itself does
      // not appear.
      pixels.bytes[kPictureWidth * y + x] = v == 0 ? 0 : static_cast<uint8_t>(v + base);
    }
  }
}

// Unlike PlainDecode, this moves colour 0 as well: with base 32 the results run from 32 to 47.
void PlainDecodeOffset(const Planes& planes, ImagePixels& pixels, uint8_t base) {
  for (uint16_t y = 0; y < kPictureHeight; ++y) {
    for (uint16_t x = 0; x < kPictureWidth; ++x) {
      pixels.bytes[kPictureWidth * y + x] = static_cast<uint8_t>(PlainColour(planes, x, y) + base);
    }
  }
}

void PlainEncode(const ImagePixels& pixels, Planes& planes, uint8_t base) {
  // The bits are only OR-ed in below, so anything left in the planes would survive.
  planes.fill(0);
  for (uint16_t y = 0; y < kPictureHeight; ++y) {
    for (uint16_t x = 0; x < kPictureWidth; ++x) {
      // Only the low four bits are used below. With base 16, pixel 21 gives 5, and pixel 0 wraps
      // to 240, whose low four bits are 0, so it becomes colour 0 again. That holds only for a
      // base that is a multiple of 16.
      const uint8_t v = static_cast<uint8_t>(pixels.bytes[kPictureWidth * y + x] - base);
      const uint16_t at = static_cast<uint16_t>(56 * y + x / 8);
      const unsigned bit = 7 - x % 8;
      planes[at] |= static_cast<uint8_t>(((v >> 3) & 1) << bit);
      planes[at + 14] |= static_cast<uint8_t>(((v >> 2) & 1) << bit);
      planes[at + 28] |= static_cast<uint8_t>(((v >> 1) & 1) << bit);
      planes[at + 42] |= static_cast<uint8_t>((v & 1) << bit);
    }
  }
}

void BM_DecodePlanar(benchmark::State& state) {
  const Planes planes = RandomPlanes();
  ImagePixels pixels;
  for (auto _ : state) {
    resource::DecodePlanar(planes, pixels, 16);
    benchmark::DoNotOptimize(pixels.bytes.data());
    benchmark::ClobberMemory();
  }
}

void BM_PlainDecodePlanar(benchmark::State& state) {
  const Planes planes = RandomPlanes();
  ImagePixels pixels;
  for (auto _ : state) {
    PlainDecode(planes, pixels, 16);
    benchmark::DoNotOptimize(pixels.bytes.data());
    benchmark::ClobberMemory();
  }
}

void BM_DecodePlanarOffset(benchmark::State& state) {
  const Planes planes = RandomPlanes();
  ImagePixels pixels;
  for (auto _ : state) {
    resource::DecodePlanarOffset(planes, pixels, 32);
    benchmark::DoNotOptimize(pixels.bytes.data());
    benchmark::ClobberMemory();
  }
}

void BM_PlainDecodePlanarOffset(benchmark::State& state) {
  const Planes planes = RandomPlanes();
  ImagePixels pixels;
  for (auto _ : state) {
    PlainDecodeOffset(planes, pixels, 32);
    benchmark::DoNotOptimize(pixels.bytes.data());
    benchmark::ClobberMemory();
  }
}

void BM_EncodePlanar(benchmark::State& state) {
  ImagePixels pixels;
  // Decoding with the same base gives pixels that the encoding can turn back: 0, or 17 to 31.
  resource::DecodePlanar(RandomPlanes(), pixels, 16);
  Planes planes;
  for (auto _ : state) {
    resource::EncodePlanar(pixels, planes, 16);
    benchmark::DoNotOptimize(planes.data());
    benchmark::ClobberMemory();
  }
}

void BM_PlainEncodePlanar(benchmark::State& state) {
  ImagePixels pixels;
  resource::DecodePlanar(RandomPlanes(), pixels, 16);
  Planes planes;
  for (auto _ : state) {
    PlainEncode(pixels, planes, 16);
    benchmark::DoNotOptimize(planes.data());
    benchmark::ClobberMemory();
  }
}

void BM_CopyPixels(benchmark::State& state) {
  ImagePixels source;
  resource::DecodePlanar(RandomPlanes(), source, 16);
  ImagePixels pixels;
  for (auto _ : state) {
    // Lets the source's address escape, so the compiler must assume its bytes may have changed and
    // copy them again.
    benchmark::DoNotOptimize(source.bytes.data());
    std::memcpy(pixels.data(), source.data(), resource::kPicturePixels);
    benchmark::DoNotOptimize(pixels.bytes.data());
    benchmark::ClobberMemory();
  }
}

// Benchmarks run in the order of registration, which puts each conversion's time just before its
// plain version's.
BENCHMARK(BM_DecodePlanar);
BENCHMARK(BM_PlainDecodePlanar);
BENCHMARK(BM_DecodePlanarOffset);
BENCHMARK(BM_PlainDecodePlanarOffset);
BENCHMARK(BM_EncodePlanar);
BENCHMARK(BM_PlainEncodePlanar);
BENCHMARK(BM_CopyPixels);

}  // namespace
