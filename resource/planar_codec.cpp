// Eight pixels at a time: the four plane bytes of a byte column become one
// 64-bit word holding a colour per byte (byte i is pixel 8k + i), and
// encoding gathers the bits back with a multiply. Only little-endian hosts
// lay the word's bytes out left to right. The 14 columns of a row are
// unrolled, so each column's bytes sit at fixed offsets from the row.
#include "resource/planar_codec.h"

#include <array>
#include <bit>
#include <cstring>

namespace resource {
namespace {

static_assert(std::endian::native == std::endian::little, "pixel words are stored little-endian");

constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0Full;

// For each plane, its byte's bits spread one to a byte of the word: bit 7 - i
// of the plane byte lands in byte i at the plane's weight, so the four
// planes' words OR together into the colours of eight pixels.
using SpreadTable = std::array<uint64_t, 256>;

constexpr std::array<SpreadTable, 4> MakeSpreadTables() {
  std::array<SpreadTable, 4> tables{};
  for (uint16_t plane = 0; plane < 4; ++plane) {
    for (uint16_t value = 0; value < 256; ++value) {
      uint64_t spread = 0;
      for (uint16_t i = 0; i < 8; ++i) {
        spread |= static_cast<uint64_t>((value >> (7 - i)) & 1) << (8 * i + plane);
      }
      tables[plane][value] = spread;
    }
  }
  return tables;
}

constexpr std::array<SpreadTable, 4> kSpread = MakeSpreadTables();

// The colours of the eight pixels of byte column k of a planar row; the row
// holds plane 3 first.
uint64_t ColumnColours(const uint8_t* row, uint16_t k) {
  return kSpread[3][row[k]] | kSpread[2][row[k + kPlaneBytes]] |
         kSpread[1][row[k + 2 * kPlaneBytes]] | kSpread[0][row[k + 3 * kPlaneBytes]];
}

// Bit `bit` of each byte gathered into one byte, byte 0 into bit 7.
uint8_t GatherPlane(uint64_t colours, unsigned bit) {
  return static_cast<uint8_t>((((colours >> bit) & kEachByte) * 0x8040201008040201ull) >> 56);
}

}  // namespace

void DecodePlanar(std::span<const uint8_t, kPlanesSize> planes, ImagePixels& pixels, uint8_t base) {
  // Colours are at most 15, so adding the low seven bits of the base never
  // carries out of a byte; the base's top bit is then added by XOR.
  const uint64_t baseLow = kEachByte * (base & 0x7F);
  const uint64_t baseTop = kEachByte * (base & 0x80);
  for (uint16_t y = 0; y < kPictureHeight; ++y) {
    const uint8_t* row = planes.data() + static_cast<uint16_t>(y * kPlanarRowBytes);
    uint8_t* out = pixels.data() + static_cast<uint16_t>(y * kPictureWidth);
#pragma GCC unroll 14
    for (uint16_t k = 0; k < kPlaneBytes; ++k) {
      const uint64_t colours = ColumnColours(row, k);
      // 0xFF in each byte whose colour is not 0, 0 elsewhere.
      const uint64_t shownMask = (((colours + kLowSevenBits) & kHighBits) >> 7) * 0xFF;
      const uint64_t shown = ((colours + baseLow) ^ baseTop) & shownMask;
      std::memcpy(out + 8 * k, &shown, sizeof shown);
    }
  }
}

void DecodePlanarOffset(std::span<const uint8_t, kPlanesSize> planes, ImagePixels& pixels,
                        uint8_t base) {
  const uint16_t baseInEachByte = static_cast<uint16_t>(base * 257);
  for (uint16_t y = 0; y < kPictureHeight; ++y) {
    const uint8_t* row = planes.data() + static_cast<uint16_t>(y * kPlanarRowBytes);
    uint8_t* out = pixels.data() + static_cast<uint16_t>(y * kPictureWidth);
#pragma GCC unroll 14
    for (uint16_t k = 0; k < kPlaneBytes; ++k) {
      uint64_t colours = ColumnColours(row, k);
      for (uint16_t pair = 0; pair < 4; ++pair) {
        // Left pixel in the low byte, so it lands at the lower address.
        const uint16_t two = static_cast<uint16_t>(static_cast<uint16_t>(colours) + baseInEachByte);
        std::memcpy(out + 8 * k + 2 * pair, &two, sizeof two);
        colours >>= 16;
      }
    }
  }
}

void EncodePlanar(const ImagePixels& pixels, std::span<uint8_t, kPlanesSize> planes, uint8_t base) {
  // (p - base) mod 16 is (p mod 16 + 16 - base mod 16) mod 16; the 16 keeps
  // every byte's difference from borrowing from its neighbour.
  const uint64_t baseNibbles = kEachByte * (base & 0x0F);
  const uint64_t sixteens = kEachByte * 0x10;
  for (uint16_t y = 0; y < kPictureHeight; ++y) {
    const uint8_t* in = pixels.data() + static_cast<uint16_t>(y * kPictureWidth);
    uint8_t* row = planes.data() + static_cast<uint16_t>(y * kPlanarRowBytes);
#pragma GCC unroll 14
    for (uint16_t k = 0; k < kPlaneBytes; ++k) {
      uint64_t eight;
      std::memcpy(&eight, in + 8 * k, sizeof eight);
      const uint64_t colours = (((eight & kLowNibbles) | sixteens) - baseNibbles) & kLowNibbles;
      row[k] = GatherPlane(colours, 3);
      row[k + kPlaneBytes] = GatherPlane(colours, 2);
      row[k + 2 * kPlaneBytes] = GatherPlane(colours, 1);
      row[k + 3 * kPlaneBytes] = GatherPlane(colours, 0);
    }
  }
}

}  // namespace resource
