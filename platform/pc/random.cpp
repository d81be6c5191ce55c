#include "platform/pc/random.h"

#include "platform/pc/random_internal.h"

namespace platform {

namespace {

uint32_t seed = 0;

}  // namespace

uint16_t Random(uint16_t n) {
  seed = seed * 134775813u + 1u;
  return static_cast<uint16_t>((static_cast<uint64_t>(seed) * n) >> 32);
}

uint32_t RandomSeed() { return seed; }

void SetRandomSeed(uint32_t value) { seed = value; }

namespace detail {

void ResetRandom() { seed = 0; }

}  // namespace detail

}  // namespace platform
