// When a window's event pump must run. Pumping costs more than anything
// else a waiting program does, so it is left out while nothing can be
// waiting: nothing queued, nothing from the display, and no input in the
// last few polls. Every few polls it runs all the same, for what comes
// another way than from the display (an input method's answers over D-Bus).
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform::detail {

class PumpSchedule {
 public:
  static constexpr uint32_t kAtLeastEvery = 8;  // polls
  static constexpr uint32_t kAfterInput = 8;    // polls

  // Counts a poll; whether it must pump, given whether events are queued
  // and whether the display may have sent something.
  bool Due(bool queued, bool displayMayHaveInput) {
    ++sincePump_;
    return queued || displayMayHaveInput || sincePump_ >= kAtLeastEvery ||
           sinceInput_ < kAfterInput;
  }
  // The pump ran; delivered tells whether it gave input.
  void Pumped(bool delivered) {
    sincePump_ = 0;
    sinceInput_ = delivered ? 0 : std::min(sinceInput_ + 1, kAfterInput);
  }
  // A new screen: pump at every poll until it has been quiet a while.
  void Reset() { *this = PumpSchedule{}; }

 private:
  uint32_t sincePump_ = 0;
  uint32_t sinceInput_ = 0;
};

}  // namespace platform::detail
