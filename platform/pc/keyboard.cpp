/*
 * Serves key reads from a ring that PushKey fills while BeginPoll delivers input; EndPoll then
 * lets time pass when no key was found.
 */
#include "platform/pc/keyboard.h"

#include "platform/device_calls.h"
#include "platform/pc/keyboard_internal.h"

namespace platform {

namespace {

using detail::TypeAheadState;

TypeAheadState& typeAhead = detail::typeAheadState;

bool Empty() { return typeAhead.head == typeAhead.tail; }

}  // namespace

BiosKey BiosReadKey() {
  while (true) {
    detail::BeginPoll();
    const bool found = !Empty();
    detail::EndPoll(found);
    if (found) break;
  }
  const BiosKey key = typeAhead.slots[typeAhead.head];
  typeAhead.head = static_cast<uint8_t>((typeAhead.head + 1) % TypeAheadState::kSlots);
  return key;
}

bool BiosKeyWaiting() {
  const bool fresh = detail::BeginPoll();
  const bool waiting = !Empty();
  // Input without a key, such as a mouse move, also spares the real clock's idle wait.
  detail::EndPoll(fresh || waiting);
  return waiting;
}

namespace detail {

bool PushKey(BiosKey key) {
  const uint8_t next = static_cast<uint8_t>((typeAhead.tail + 1) % TypeAheadState::kSlots);
  // A full ring drops the new key; one slot stays free because equal indexes mean empty.
  if (next == typeAhead.head) return false;
  typeAhead.slots[typeAhead.tail] = key;
  typeAhead.tail = next;
  return true;
}

}  // namespace detail

}  // namespace platform
