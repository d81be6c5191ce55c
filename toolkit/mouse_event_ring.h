// The queue of mouse presses between the driver's handler and the event
// loop: ten slots, one always free, so at most nine presses wait. A press
// that finds nine waiting drops the oldest.
//
// The driver calls the handler between two steps of the program and never
// re-enters it, so an append and a removal cannot interleave and a slot is
// always complete before `head` names it. A driver that delivered presses
// from another thread would need a lock around Append and Remove.
#pragma once

#include <array>
#include <cstdint>

namespace toolkit {

// One queued press, in driver units.
struct MouseEvent {
  uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  uint16_t x = 0;        // twice the screen column
  uint16_t y = 0;        // the screen row
};

class MouseEventRing {
 public:
  static constexpr uint16_t kSlots = 10;

  // Stores a press after the newest, dropping the oldest when full.
  void Append(const MouseEvent& event);
  // Takes the oldest press; false, with `event` untouched, when empty.
  bool Remove(MouseEvent& event);

  bool Empty() const { return head_ == tail_; }
  uint16_t Head() const { return head_; }
  uint16_t Tail() const { return tail_; }

 private:
  static uint16_t Next(uint16_t index) {
    return index >= kSlots - 1 ? uint16_t{0} : static_cast<uint16_t>(index + 1);
  }

  std::array<MouseEvent, kSlots> slots_{};
  uint16_t head_ = 0;  // slot written last
  uint16_t tail_ = 0;  // slot read last
};

}  // namespace toolkit
