/*
 * Draws, reads, sets and resets share one 32-bit seed; from seed 0 the first draw leaves 1 and
 * returns 0 for any n.
 */
#include "platform/pc/random.h"

#include "platform/pc/random_internal.h"

namespace platform {

using detail::randomState;

uint16_t Random(uint16_t n) {
  randomState.seed = randomState.seed * 134775813u + 1u;
  return static_cast<uint16_t>((static_cast<uint64_t>(randomState.seed) * n) >> 32);
}

uint32_t RandomSeed() { return randomState.seed; }

void SetRandomSeed(uint32_t value) { randomState.seed = value; }

void detail::ResetRandomState() { randomState = {}; }

}  // namespace platform
