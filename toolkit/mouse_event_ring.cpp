#include "toolkit/mouse_event_ring.h"

namespace toolkit {

void MouseEventRing::Append(const MouseEvent& event) {
  const uint16_t next = Next(head_);
  if (next == tail_) {
    MouseEvent dropped;
    Remove(dropped);
  }
  // The slot is filled before head names it, so a reader never sees it half written.
  slots_[next] = event;
  head_ = next;
}

bool MouseEventRing::Remove(MouseEvent& event) {
  if (Empty()) {
    return false;
  }
  tail_ = Next(tail_);
  event = slots_[tail_];
  return true;
}

}  // namespace toolkit
