// The BIOS timer tick: a counter at 1,193,182 / 65,536 Hz (about 18.2 a
// second) of which the programs read the low 16 bits.
#pragma once

#include <cstdint>

namespace platform {

uint16_t BiosTickCount();

}  // namespace platform
