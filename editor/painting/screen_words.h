// Two pixels at a time in a 65,536-byte frame segment. A word at the last
// offset carries on at offset 0, as every other offset of the segment does,
// so no word ever reaches past the segment.
#pragma once

#include <cstdint>
#include <cstring>

namespace editor {

inline constexpr uint16_t kLastSegmentOffset = 0xFFFF;

// The word whose low byte is at `offset`.
inline uint16_t ReadScreenWord(const uint8_t* segment, uint16_t offset) {
  if (offset == kLastSegmentOffset) {
    return static_cast<uint16_t>(segment[offset] | (segment[0] << 8));
  }
  uint16_t word = 0;
  std::memcpy(&word, segment + offset, sizeof word);
  return word;
}

inline void WriteScreenWord(uint8_t* segment, uint16_t offset, uint16_t word) {
  if (offset == kLastSegmentOffset) {
    segment[offset] = static_cast<uint8_t>(word);
    segment[0] = static_cast<uint8_t>(word >> 8);
    return;
  }
  std::memcpy(segment + offset, &word, sizeof word);
}

// A word with the colour in both bytes.
inline constexpr uint16_t ColourPair(uint8_t colour) {
  return static_cast<uint16_t>(colour | (colour << 8));
}

}  // namespace editor
