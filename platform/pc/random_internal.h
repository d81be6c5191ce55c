// The pseudo-random source's state and its reset.
#pragma once

#include <cstdint>

namespace platform::detail {

struct RandomState {
  uint32_t seed = 0;
};

constinit inline RandomState randomState{};

// The seed as at program start; the machine's reset calls it.
void ResetRandomState();

}  // namespace platform::detail
