/*
 * Passes cursor and state calls to the mouse driver, and carries button presses from the driver's
 * callback to the event loop through toolkitState.eventRing. The handler swapped out at
 * installation is kept in toolkitState until it is swapped back.
 */
#include "toolkit/mouse.h"

#include "graphics/frame.h"

namespace toolkit {

uint16_t MouseReset() { return platform::MouseDriverReset(); }

void MouseShow() {
  graphics::PresentFrame();
  platform::MouseDriverShowCursor();
}

void MouseHide() { platform::MouseDriverHideCursor(); }

uint16_t MouseGetState(uint16_t& x, uint16_t& y) { return platform::MouseDriverState(x, y); }

void MouseInstallHandler(platform::MouseUserHandler handler, uint16_t mask) {
  platform::MouseDriverSwapHandler(handler, mask);
  // The swap leaves the earlier handler and mask in the two parameters; a second install before a
  // restore would overwrite that saved pair.
  toolkitState.previousHandler = handler;
  toolkitState.previousMask = mask;
  toolkitState.handlerInstalled = true;
}

void MouseRestoreHandler() {
  platform::MouseUserHandler handler = toolkitState.previousHandler;
  uint16_t mask = toolkitState.previousMask;
  platform::MouseDriverSwapHandler(handler, mask);
  toolkitState.handlerInstalled = false;
}

void MouseEventHandler(uint16_t /*condition*/, uint16_t buttons, uint16_t x, uint16_t y) {
  toolkitState.eventRing.Append(MouseEvent{buttons, x, y});
}

bool MouseDequeue(uint16_t& buttons, uint16_t& x, uint16_t& y) {
  MouseEvent event;
  if (!toolkitState.eventRing.Remove(event)) {
    return false;
  }
  buttons = event.buttons;
  x = event.x;
  y = event.y;
  return true;
}

}  // namespace toolkit
