// The pseudo-random source's state, which the machine's reset puts back.
#pragma once

#include <cstdint>

namespace platform::detail {

struct RandomState {
  uint32_t seed = 0;
};

constinit inline RandomState randomState{};

}  // namespace platform::detail
