/*
 * Maps colours to indices by linear probing. Find and Put walk the same slots from a key's home,
 * so Find may stop at the first empty one.
 */
#include "platform/recording/colour_slots.h"

namespace platform::detail {

// Old indices may stay, as they are read only behind a matching key.
void ColourSlots::Clear() { keys_.fill(0); }

int16_t ColourSlots::Find(uint32_t colour) const {
  const uint32_t key = Key(colour);
  for (uint32_t slot = Home(key);; slot = (slot + 1) % kSlots) {
    if (keys_[slot] == key) return indices_[slot];
    if (keys_[slot] == 0) return kAbsent;
  }
}

void ColourSlots::Put(uint32_t colour, uint8_t index) {
  const uint32_t key = Key(colour);
  for (uint32_t slot = Home(key);; slot = (slot + 1) % kSlots) {
    if (keys_[slot] == key) return;
    if (keys_[slot] == 0) {
      keys_[slot] = key;
      indices_[slot] = index;
      return;
    }
  }
}

}  // namespace platform::detail
