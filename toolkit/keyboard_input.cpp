/*
 * Splits an extended BIOS key into two reads by parking its scan code in toolkitState between
 * calls.
 */
#include "toolkit/keyboard_input.h"

#include "platform/pc/keyboard.h"
#include "toolkit/toolkit_state.h"

namespace toolkit {

uint8_t ReadKey() {
  const uint8_t held = toolkitState.heldScanCode;
  toolkitState.heldScanCode = 0;
  if (held != 0) {
    return held;
  }
  const platform::BiosKey key = platform::BiosReadKey();
  // Left arrow gives character 0 and scan code 75: this call returns 0, the next returns 75.
  if (key.character == 0) {
    toolkitState.heldScanCode = key.scanCode;
  }
  return key.character;
}

bool KeyPressed() { return toolkitState.heldScanCode != 0 || platform::BiosKeyWaiting(); }

uint8_t PendingScanCode() { return toolkitState.heldScanCode; }

}  // namespace toolkit
