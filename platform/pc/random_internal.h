// Program-start state of the pseudo-random source.
#pragma once

namespace platform::detail {

void ResetRandom();

}  // namespace platform::detail
