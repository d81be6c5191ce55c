/*
 * Reads keys from a ring that PushKey fills, with each look at the ring set between BeginPoll and
 * EndPoll. Equal head and tail mean empty, which is why PushKey never fills the last slot.
 */
#include "platform/pc/keyboard.h"

#include "platform/core/device_calls.h"
#include "platform/pc/keyboard_internal.h"

namespace platform {

namespace {

using detail::TypeAheadState;

bool Empty() { return detail::typeAheadState.head == detail::typeAheadState.tail; }

}  // namespace

BiosKey BiosReadKey() {
  while (true) {
    detail::BeginPoll();
    // Looked at after BeginPoll, so a key pushed during that call is found in this round.
    const bool found = !Empty();
    detail::EndPoll(found);
    if (found) break;
  }
  const BiosKey key = detail::typeAheadState.slots[detail::typeAheadState.head];
  detail::typeAheadState.head =
      static_cast<uint8_t>((detail::typeAheadState.head + 1) % TypeAheadState::kSlots);
  return key;
}

bool BiosKeyWaiting() {
  const bool fresh = detail::BeginPoll();
  const bool waiting = !Empty();
  detail::EndPoll(fresh || waiting);
  return waiting;
}

namespace detail {

void ResetTypeAheadState() { typeAheadState = {}; }

bool PushKey(BiosKey key) {
  const uint8_t next =
      static_cast<uint8_t>((detail::typeAheadState.tail + 1) % TypeAheadState::kSlots);
  // With head 0 and tail 15, next wraps to 0: storing the key would make the full ring look empty.
  if (next == detail::typeAheadState.head) return false;
  detail::typeAheadState.slots[detail::typeAheadState.tail] = key;
  detail::typeAheadState.tail = next;
  return true;
}

}  // namespace detail

}  // namespace platform
