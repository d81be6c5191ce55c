#include "platform/pc/keyboard.h"

#include <array>

#include "platform/device_calls.h"
#include "platform/pc/keyboard_internal.h"

namespace platform {

namespace {

// A ring of kTypeAheadSize + 1 slots with one always free, as the BIOS keeps
// its buffer: 15 keys fit and a 16th is dropped.
constexpr uint8_t kSlots = kTypeAheadSize + 1;

std::array<BiosKey, kSlots> slots{};
uint8_t head = 0;  // next key to read
uint8_t tail = 0;  // where the next key goes

bool Empty() { return head == tail; }

}  // namespace

BiosKey BiosReadKey() {
  while (true) {
    detail::BeginPoll();
    const bool found = !Empty();
    detail::EndPoll(found);
    if (found) break;
  }
  const BiosKey key = slots[head];
  head = static_cast<uint8_t>((head + 1) % kSlots);
  return key;
}

bool BiosKeyWaiting() {
  const bool fresh = detail::BeginPoll();
  const bool waiting = !Empty();
  detail::EndPoll(fresh || waiting);
  return waiting;
}

namespace detail {

void ResetTypeAhead() {
  head = 0;
  tail = 0;
  slots.fill(BiosKey{});
}

bool PushKey(BiosKey key) {
  const uint8_t next = static_cast<uint8_t>((tail + 1) % kSlots);
  if (next == head) return false;
  slots[tail] = key;
  tail = next;
  return true;
}

}  // namespace detail

}  // namespace platform
