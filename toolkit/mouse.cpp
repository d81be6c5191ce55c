#include "toolkit/mouse.h"

#include "graphics/frame.h"

namespace toolkit {

MouseEventRing EventRing;
bool HandlerInstalled = false;

namespace {

// What the driver handed back when our handler was swapped in.
platform::MouseUserHandler previousHandler = nullptr;
uint16_t previousMask = 0;

}  // namespace

uint16_t MouseReset() { return platform::MouseDriverReset(); }

void MouseShow() {
  graphics::PresentFrame();
  platform::MouseDriverShowCursor();
}

void MouseHide() { platform::MouseDriverHideCursor(); }

uint16_t MouseGetState(uint16_t& x, uint16_t& y) { return platform::MouseDriverState(x, y); }

void MouseInstallHandler(platform::MouseUserHandler handler, uint16_t mask) {
  platform::MouseDriverSwapHandler(handler, mask);
  previousHandler = handler;
  previousMask = mask;
  HandlerInstalled = true;
}

void MouseRestoreHandler() {
  platform::MouseUserHandler handler = previousHandler;
  uint16_t mask = previousMask;
  platform::MouseDriverSwapHandler(handler, mask);
  HandlerInstalled = false;
}

void MouseEventHandler(uint16_t /*condition*/, uint16_t buttons, uint16_t x, uint16_t y) {
  EventRing.Append(MouseEvent{buttons, x, y});
}

bool MouseDequeue(uint16_t& buttons, uint16_t& x, uint16_t& y) {
  MouseEvent event;
  if (!EventRing.Remove(event)) {
    return false;
  }
  buttons = event.buttons;
  x = event.x;
  y = event.y;
  return true;
}

void ResetMouse() {
  EventRing = MouseEventRing{};
  HandlerInstalled = false;
  previousHandler = nullptr;
  previousMask = 0;
}

}  // namespace toolkit
