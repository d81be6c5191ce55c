// Finding a colour's index in a GIF colour table fast: an open-addressed
// table of up to 256 colours, keyed by their red, green and blue.
#pragma once

#include <array>
#include <cstdint>

namespace platform::detail {

inline constexpr uint16_t kGifColours = 256;

class ColourSlots {
 public:
  static constexpr int16_t kAbsent = -1;

  ColourSlots() { Clear(); }
  void Clear();
  // The index given with the colour (alpha ignored), or kAbsent.
  int16_t Find(uint32_t colour) const;
  // Gives the colour an index unless it has one already; at most
  // kGifColours colours.
  void Put(uint32_t colour, uint8_t index);

 private:
  static constexpr uint32_t kSlots = 1024;  // at most a quarter full
  static uint32_t Key(uint32_t colour) { return colour | 0xFF000000u; }
  static uint32_t Home(uint32_t key) { return (key * 0x9E3779B1u) >> 22; }

  std::array<uint32_t, kSlots> keys_;  // 0: empty
  std::array<uint8_t, kSlots> indices_;
};

}  // namespace platform::detail
