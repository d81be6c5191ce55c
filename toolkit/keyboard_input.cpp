/*
 * Turns BIOS keys into a stream of bytes, with heldScanCode carrying the second byte of an
 * extended key between calls.
 */
#include "toolkit/keyboard_input.h"

#include "platform/pc/keyboard.h"
#include "toolkit/toolkit_state.h"

namespace toolkit {

namespace {

uint8_t& heldScanCode = toolkitState.heldScanCode;

}  // namespace

uint8_t ReadKey() {
  const uint8_t held = heldScanCode;
  // Cleared first so that the scan code is delivered once.
  heldScanCode = 0;
  if (held != 0) {
    return held;
  }
  const platform::BiosKey key = platform::BiosReadKey();
  if (key.character == 0) {
    heldScanCode = key.scanCode;
  }
  return key.character;
}

bool KeyPressed() { return heldScanCode != 0 || platform::BiosKeyWaiting(); }

uint8_t PendingScanCode() { return heldScanCode; }

}  // namespace toolkit
