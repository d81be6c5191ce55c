// A picture's planes read and written pixel by pixel, straight from the
// layout rather than through the planar codec under test: row y is 56
// bytes, planes 3, 2, 1, 0 of 14 bytes each, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>
#include <span>

#include "resource/image_record.h"

namespace test_support {

using Planes = std::span<const uint8_t, resource::kPlanesSize>;

inline uint32_t PlanarByteAt(uint16_t x, uint16_t y, uint16_t plane) {
  return 56u * y + 14u * (3u - plane) + x / 8u;
}

// The colour 0 to 15 of picture pixel (x, y).
inline uint8_t PlanarColour(Planes planes, uint16_t x, uint16_t y) {
  uint8_t colour = 0;
  for (uint16_t plane = 0; plane < 4; ++plane) {
    const uint8_t byte = planes[PlanarByteAt(x, y, plane)];
    colour |= static_cast<uint8_t>(((byte >> (7 - x % 8)) & 1) << plane);
  }
  return colour;
}

inline uint8_t PlanarColour(const resource::ImageRecord& record, uint16_t x, uint16_t y) {
  const std::span<const uint8_t, resource::kImageRecordSize> bytes(record.bytes);
  return PlanarColour(bytes.subspan<resource::kPlanesOffset, resource::kPlanesSize>(), x, y);
}

// Sets picture pixel (x, y) of the record to colour 0 to 15.
inline void PaintPlanar(resource::ImageRecord& record, uint16_t x, uint16_t y, uint8_t colour) {
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  for (uint16_t plane = 0; plane < 4; ++plane) {
    uint8_t& byte = record.bytes[resource::kPlanesOffset + PlanarByteAt(x, y, plane)];
    byte = (colour >> plane) & 1 ? static_cast<uint8_t>(byte | bit)
                                 : static_cast<uint8_t>(byte & ~bit);
  }
}

}  // namespace test_support
