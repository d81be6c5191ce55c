// The BIOS keyboard: a type-ahead buffer of 15 keys, each a character and a
// PC scan code. Extended keys (arrows, Home, F1 ...) have character 0.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kTypeAheadSize = 15;

// A key as the BIOS gives it: scan code in the high byte, character low.
struct BiosKey {
  uint8_t character;
  uint8_t scanCode;
};

// Waits for a key and removes it from the buffer.
BiosKey BiosReadKey();
// True when a key is waiting; removes nothing.
bool BiosKeyWaiting();

}  // namespace platform
