// The BIOS timer tick: a counter at 1,193,182 / 65,536 Hz (about 18.2 a
// second) of which the programs read the low 16 bits.
#pragma once

#include <cstdint>

namespace platform {

uint16_t BiosTickCount();

// For a program that sleeps until a tick: the tick count at the start of a
// retrace (as RetraceCount counts), and the first retrace after the current
// one at whose start the count has reached the tick given (one up to 32,768
// ticks behind the count is reached already). Neither is a poll.
uint16_t TickCountAtRetrace(uint32_t retrace);
uint32_t RetraceReachingTick(uint16_t tick);

}  // namespace platform
