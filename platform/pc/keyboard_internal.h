// Where keys enter the BIOS type-ahead buffer: the input script and the
// window's real keyboard; the buffer's state and its reset.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc/keyboard.h"

namespace platform::detail {

// A ring of kTypeAheadSize + 1 slots with one always free, as the BIOS keeps
// its buffer: 15 keys fit and a 16th is dropped. Empty at program start.
struct TypeAheadState {
  static constexpr uint8_t kSlots = kTypeAheadSize + 1;
  std::array<BiosKey, kSlots> slots{};
  uint8_t head = 0;  // next key to read
  uint8_t tail = 0;  // where the next key goes
};

constinit inline TypeAheadState typeAheadState{};

// The buffer emptied, as at program start; the machine's reset calls it.
void ResetTypeAheadState();

// Appends a key; false when the buffer is full and the key is dropped.
bool PushKey(BiosKey key);

}  // namespace platform::detail
