// Addressing and word runs inside a 65,536-byte segment, shared by the
// drawing code of the core. Every offset is a uint16_t, so a run that goes
// past the segment's end carries on at its start, never outside it.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/pc/display.h"

namespace graphics {

inline uint16_t FrameOffset(uint16_t x, uint16_t y) {
  return static_cast<uint16_t>(x + platform::kFrameWidth * y);
}

// Writes `words` 16-bit words whose two bytes both hold the colour from
// `offset` on; returns the offset just behind them.
inline uint16_t FillWords(uint8_t* segment, uint16_t offset, uint16_t words, uint8_t colour) {
  const uint32_t bytes = uint32_t{words} * 2;
  if (offset + bytes <= platform::kSegmentSize) {
    std::memset(segment + offset, colour, bytes);
  } else {
    for (uint32_t i = 0; i < bytes; ++i) segment[static_cast<uint16_t>(offset + i)] = colour;
  }
  return static_cast<uint16_t>(offset + bytes);
}

}  // namespace graphics
