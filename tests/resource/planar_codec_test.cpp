/*
 * Checks the conversion between four-plane picture rows and one byte per pixel, in both
 * directions. A row takes 56 bytes, 14 for each plane, with plane 3 first and plane 0 last, and
 * the high bit of a byte is the leftmost pixel. DecodePlanar adds the base to non-zero colours
 * only, DecodePlanarOffset adds it to all of them, and EncodePlanar takes it off again and keeps
 * four bits. Expected pictures are built by hand or bit by bit with PlanarColour, then the round
 * trips tie the decoders to the encoder.
 */
#include "resource/planar_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/resource/resource_test_support.h"
#include "tests/support/planar_pixels.h"

namespace {

using resource::ImagePixels;
using resource::kPictureHeight;
using resource::kPictureWidth;
using resource::kPlanesSize;
using Planes = std::array<uint8_t, kPlanesSize>;

Planes RandomPlanes(uint32_t seed) {
  std::mt19937 random(seed);
  // The distribution is over int because the standard does not allow uint8_t as its type.
  std::uniform_int_distribution<int> byte(0, 255);
  Planes planes;
  for (uint8_t& b : planes) b = static_cast<uint8_t>(byte(random));
  return planes;
}

// A picture whose pixels all hold one value.
ImagePixels Filled(uint8_t value) {
  ImagePixels pixels;
  // Only the visible pixels are filled; the spare row behind them keeps its initial value.
  std::fill_n(pixels.bytes.begin(), resource::kPicturePixels, value);
  return pixels;
}

struct BitLayoutCase {
  const char* name;
  std::vector<uint16_t> setBytes;  // bytes of the row that are set
  uint8_t value;                   // what they are set to
  uint16_t x;                      // the one pixel of the row that gets a colour
  uint8_t colour;
};

// Test names carry the case's name, not its bytes (a pointer among them).
void PrintTo(const BitLayoutCase& c, std::ostream* os) { *os << c.name; }

class BitLayout : public ::testing::TestWithParam<BitLayoutCase> {};

TEST_P(BitLayout, OneRowDecodesToOnePixel) {
  const BitLayoutCase& c = GetParam();
  // First, middle and last row, so a wrong row stride shows up.
  for (uint16_t y : {0, 46, 92}) {
    Planes planes{};
    for (uint16_t b : c.setBytes) planes[56 * y + b] = c.value;
    ImagePixels expected;
    expected.bytes[kPictureWidth * y + c.x] = c.colour;

    ImagePixels decoded;
    // With base 0 the two decoders must agree, as adding nothing leaves colour 0 at 0 in both.
    resource::DecodePlanar(planes, decoded, 0);
    EXPECT_TRUE(resource_test::SamePicture(expected, decoded)) << "row " << y;
    resource::DecodePlanarOffset(planes, decoded, 0);
    EXPECT_TRUE(resource_test::SamePicture(expected, decoded)) << "offset, row " << y;
  }
}

// The pixel is 8 times the byte's place within its plane, plus the bit's place from the left. Byte
// 14 + 5 with 0x10 is plane 2, byte 5, fourth bit: x = 40 + 3 = 43, colour 4. Byte 28 + 9 with
// 0x02 is plane 1: x = 72 + 6 = 78, colour 2. Bytes 13, 27, 41 and 55 are the last of each plane,
// so together they give 8 + 4 + 2 + 1 = 15 at x = 111.
INSTANTIATE_TEST_SUITE_P(
    Rows, BitLayout,
    ::testing::Values(BitLayoutCase{"FirstBitOfPlane3", {0}, 0x80, 0, 8},
                      BitLayoutCase{"LastBitOfFirstPlane0Byte", {42}, 0x01, 7, 1},
                      BitLayoutCase{"LastPixelInAllPlanes", {13, 27, 41, 55}, 0x01, 111, 15},
                      BitLayoutCase{"Plane2", {14 + 5}, 0x10, 43, 4},
                      BitLayoutCase{"Plane1", {28 + 9}, 0x02, 78, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodePlanar, MatchesTheBitsForEveryPixel) {
  const Planes planes = RandomPlanes(1);
  for (uint8_t base : {0, 16, 250}) {
    ImagePixels decoded;
    resource::DecodePlanar(planes, decoded, base);
    ImagePixels expected;
    for (uint16_t y = 0; y < kPictureHeight; ++y) {
      for (uint16_t x = 0; x < kPictureWidth; ++x) {
        const uint8_t v = test_support::PlanarColour(planes, x, y);
        // The sum wraps in a byte: at base 250, colour 6 becomes 0 and colour 15 becomes 9. Colour
        // 0 stays 0 without the base.
        expected.bytes[kPictureWidth * y + x] = v == 0 ? 0 : static_cast<uint8_t>(v + base);
      }
    }
    EXPECT_TRUE(resource_test::SamePicture(expected, decoded)) << "base " << int(base);
  }
}

TEST(DecodePlanar, ZeroPlanesGiveZeroForAnyBase) {
  const Planes planes{};
  for (uint8_t base : {0, 16, 32, 255}) {
    // Starts from a non-zero fill, so the decoder has to write the zeros and cannot just skip
    // empty pixels.
    ImagePixels decoded = Filled(0x5A);
    resource::DecodePlanar(planes, decoded, base);
    EXPECT_TRUE(resource_test::SamePicture(ImagePixels{}, decoded)) << "base " << int(base);
  }
}

TEST(DecodePlanarOffset, MatchesTheBitsPlusBaseForEveryPixel) {
  const Planes planes = RandomPlanes(2);
  // The highest base is 240, where colour 15 lands on 255, so no sum here wraps.
  for (uint8_t base : {0, 32, 240}) {
    ImagePixels decoded;
    resource::DecodePlanarOffset(planes, decoded, base);
    ImagePixels expected;
    for (uint16_t y = 0; y < kPictureHeight; ++y) {
      for (uint16_t x = 0; x < kPictureWidth; ++x) {
        expected.bytes[kPictureWidth * y + x] = static_cast<uint8_t>(test_support::PlanarColour(planes, x, y) + base);
      }
    }
    EXPECT_TRUE(resource_test::SamePicture(expected, decoded)) << "base " << int(base);
  }
}

TEST(DecodePlanarOffset, ZeroPlanesGiveTheBaseEverywhere) {
  const Planes planes{};
  for (uint8_t base : {0, 32, 240}) {
    ImagePixels decoded;
    resource::DecodePlanarOffset(planes, decoded, base);
    EXPECT_TRUE(resource_test::SamePicture(Filled(base), decoded)) << "base " << int(base);
  }
}

TEST(Decoding, LeavesTheSpareRowAlone) {
  const Planes planes = RandomPlanes(3);
  ImagePixels decoded;
  // Neither decode below can produce 0xA5: the first gives 0 or 17 to 31, the second 32 to 47. Any
  // write into the spare row would therefore be seen.
  std::fill(decoded.bytes.begin() + resource::kPicturePixels, decoded.bytes.end(), 0xA5);
  resource::DecodePlanar(planes, decoded, 16);
  resource::DecodePlanarOffset(planes, decoded, 32);
  EXPECT_TRUE(std::all_of(decoded.bytes.begin() + resource::kPicturePixels, decoded.bytes.end(),
                          [](uint8_t b) { return b == 0xA5; }));
}

struct EncodeCase {
  uint8_t pixel;
  uint8_t base;
  uint8_t stored;
};

class EncodeBase : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeBase, StoresTheLowFourBitsOfTheDifference) {
  const EncodeCase& c = GetParam();
  // Left uninitialised on purpose of the check: the encoder must write every byte, clearing bits
  // as well as setting them.
  Planes planes;
  resource::EncodePlanar(Filled(c.pixel), planes, c.base);
  ImagePixels decoded;
  // Decoding at base 0 shows the stored four bits unchanged.
  resource::DecodePlanarOffset(planes, decoded, 0);
  EXPECT_TRUE(resource_test::SamePicture(Filled(c.stored), decoded));
}

// Stored is (pixel - base) & 15, also when the difference is negative or too large. For pixel 3 at
// base 250 the difference is -247, which is 9 in a byte, so 9 is stored. Pixel 32 at base 16 gives
// 16, whose low four bits are 0.
INSTANTIATE_TEST_SUITE_P(Values, EncodeBase,
                         ::testing::Values(EncodeCase{31, 16, 15}, EncodeCase{17, 16, 1},
                                           EncodeCase{5, 16, 5}, EncodeCase{0, 16, 0},
                                           EncodeCase{16, 16, 0}, EncodeCase{32, 16, 0},
                                           EncodeCase{255, 0, 15}, EncodeCase{3, 250, 9},
                                           EncodeCase{47, 32, 15}),
                         [](const auto& info) {
                           // The pair of pixel and base must be unique among the cases, because
                           // the test framework refuses duplicate names.
                           return "Pixel" + std::to_string(info.param.pixel) + "Base" +
                                  std::to_string(info.param.base);
                         });

TEST(EncodePlanar, PutsEachPixelInItsOwnBits) {
  ImagePixels pixels;
  pixels.bytes[0] = 8;                           // plane 3, row 0, bit 7 of byte 0
  pixels.bytes[7] = 1;                           // plane 0, bit 0 of byte 42
  pixels.bytes[kPictureWidth * 92 + 111] = 15;  // every plane, last bit of the last row
  Planes planes;
  resource::EncodePlanar(pixels, planes, 0);
  Planes expected{};
  expected[0] = 0x80;
  expected[42] = 0x01;
  // The last byte of each plane in row 92; 0x01 is the rightmost pixel, x = 111.
  for (uint16_t b : {13, 27, 41, 55}) expected[56 * 92 + b] = 0x01;
  const long at = resource_test::FirstDifference(expected.data(), planes.data(), kPlanesSize);
  EXPECT_EQ(at, -1) << "first differing planar byte " << at;
}

TEST(EncodePlanar, WritesThePlanesAndNothingElseOfTheRecord) {
  resource::ImageRecord record;
  record.bytes.fill(0xEE);
  // The planes are encoded in place inside the record, so the 0xEE bytes around them reveal a
  // write that runs over either end.
  resource::EncodePlanar(ImagePixels{}, record.planes(), 0);
  for (size_t i = 0; i < record.bytes.size(); ++i) {
    const bool inPlanes = i >= resource::kPlanesOffset && i < resource::kPlanesOffset + kPlanesSize;
    ASSERT_EQ(record.bytes[i], inPlanes ? 0 : 0xEE) << "byte " << i;
  }
}

TEST(RoundTrip, DecodeThenEncodeReproducesThePlanes) {
  for (uint32_t seed : {10u, 11u, 12u}) {
    const Planes planes = RandomPlanes(seed);
    // These bases are multiples of 16, which DecodePlanar needs for an exact return. It turns
    // colour 0 into pixel 0, and 0 - base has zero low bits only then; at base 250 the encoder
    // would store 6 instead.
    for (uint8_t base : {0, 16, 240}) {
      ImagePixels pixels;
      Planes again;
      resource::DecodePlanar(planes, pixels, base);
      resource::EncodePlanar(pixels, again, base);
      EXPECT_EQ(resource_test::FirstDifference(planes.data(), again.data(), kPlanesSize), -1)
          << "DecodePlanar, seed " << seed << ", base " << int(base);
      resource::DecodePlanarOffset(planes, pixels, base);
      resource::EncodePlanar(pixels, again, base);
      EXPECT_EQ(resource_test::FirstDifference(planes.data(), again.data(), kPlanesSize), -1)
          << "DecodePlanarOffset, seed " << seed << ", base " << int(base);
    }
  }
}

TEST(RoundTrip, EncodeThenDecodeAtTheEditorsBase) {
  ImagePixels pixels;
  ImagePixels expected;
  const std::array<uint8_t, 17> values = {0, 16, 17, 18, 19, 20, 21, 22, 23,
                                          24, 25, 26, 27, 28, 29, 30, 31};
  for (uint16_t i = 0; i < resource::kPicturePixels; ++i) {
    // As 7 and 17 share no factor, any 17 neighbouring pixels in a row hold all the values. The
    // row number shifts the pattern, so each row starts 3 values further on than the one above.
    pixels.bytes[i] = values[(i * 7 + i / kPictureWidth) % values.size()];
    // Pixel 16 and pixel 0 are both stored as colour 0, and DecodePlanar returns that as 0, so 16
    // is the one value that does not survive.
    expected.bytes[i] = pixels.bytes[i] == 16 ? 0 : pixels.bytes[i];
  }
  Planes planes;
  resource::EncodePlanar(pixels, planes, 16);
  ImagePixels decoded;
  resource::DecodePlanar(planes, decoded, 16);
  EXPECT_TRUE(resource_test::SamePicture(expected, decoded));
}

}  // namespace
