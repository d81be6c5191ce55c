/*
 * Turns X button masks into mouse-driver bits and tracks button events.
 */
#include "platform/window/held_buttons.h"

#include "platform/pc/mouse_driver.h"

namespace platform::detail {

uint16_t ButtonsOfXMask(unsigned int mask) {
  uint16_t buttons = 0;
  if ((mask & kXLeftButtonMask) != 0) buttons |= kLeftButton;
  if ((mask & kXMiddleButtonMask) != 0) buttons |= kMiddleButton;
  if ((mask & kXRightButtonMask) != 0) buttons |= kRightButton;
  return buttons;
}

void HeldButtons::Change(uint16_t bit, bool down) {
  down_ = static_cast<uint16_t>(down ? (down_ | bit) : (down_ & ~bit));
  // Set for presses and releases alike, so LostReleases skips a button whose event came after
  // Asked().
  changed_ |= bit;
}

}  // namespace platform::detail
