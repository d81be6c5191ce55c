// The colour table that the switch to mode 13h loads.
#pragma once

#include <array>
#include <cstdint>

namespace platform::detail {

// 256 entries of red, green, blue levels 0 to 63.
inline constexpr uint16_t kColourTableBytes = 768;
using ColourTable = std::array<uint8_t, kColourTableBytes>;

ColourTable StandardColourTable();

}  // namespace platform::detail
