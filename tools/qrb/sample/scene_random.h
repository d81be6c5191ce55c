// The few random choices that make each sample picture different. Seeded
// from the picture number, so the sample file is the same on every run.
// A compiler may evaluate a call's arguments in any order, so no call takes
// two draws among its arguments: they are drawn into named values first,
// and the file is the same whichever compiler built the tool (the web page
// makes it with another one).
#pragma once

#include <cstdint>

namespace qrb::sample {

class SceneRandom {
 public:
  explicit SceneRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  uint32_t next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // A whole number from low to high, both included.
  int range(int low, int high) {
    return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1));
  }
  // A number from low up to (not including) high.
  double between(double low, double high) { return low + (high - low) * (next() / 4294967296.0); }
  bool chance(double p) { return between(0, 1) < p; }

 private:
  uint64_t state_;
};

}  // namespace qrb::sample
