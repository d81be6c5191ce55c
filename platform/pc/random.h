// The run-time's pseudo-random source, shared by both programs. The seed is
// 0 at program start and never taken from the clock, so every run draws the
// same sequence.
#pragma once

#include <cstdint>

namespace platform {

// Advances the seed to seed * 134775813 + 1 (mod 2^32) and returns
// (seed * n) div 2^32: 0 to n - 1, and 0 when n is 0.
uint16_t Random(uint16_t n);

uint32_t RandomSeed();
void SetRandomSeed(uint32_t seed);

}  // namespace platform
