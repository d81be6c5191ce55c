// The colour table that the switch to mode 13h loads.
#pragma once

#include <cstdint>

namespace platform::detail {

struct ColourLevels {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// Entry index of the standard table, levels 0 to 63.
ColourLevels StandardColour(uint8_t index);

}  // namespace platform::detail
