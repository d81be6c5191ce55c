/*
 * Keeps pointer, buttons, show count and handler in one shared state, used by the program's calls
 * and the machine's input alike. MovePointer and ChangeButton update it, and Post queues a
 * snapshot of each change the handler's mask asks for. DeliverMouseEvents later drains that queue,
 * so input does not call the handler directly. With no mouse present, input is ignored and the
 * buttons read 0.
 */
#include "platform/pc/mouse_driver.h"

#include "platform/device_calls.h"
#include "platform/pc/mouse_internal.h"

namespace platform {

namespace {

constexpr uint16_t kStatusPresent = 0xFFFF;
constexpr uint16_t kMaxX = 639;
constexpr uint16_t kMaxY = 199;
constexpr int32_t kLowestShowCount = -32768;

detail::MouseState& driver = detail::mouseState;

// The event keeps buttons and position as they are now, so the state must be updated before this
// call.
void Post(uint16_t condition) {
  if (driver.handler != nullptr && (driver.mask & condition) != 0) {
    driver.pending.push_back({condition, driver.buttons, driver.x, driver.y});
  }
}

uint16_t PressCondition(uint16_t button) {
  switch (button) {
    case kLeftButton: return kLeftPressed;
    case kRightButton: return kRightPressed;
    default: return kMiddlePressed;
  }
}

uint16_t ReleaseCondition(uint16_t button) {
  switch (button) {
    case kLeftButton: return kLeftReleased;
    case kRightButton: return kRightReleased;
    default: return kMiddleReleased;
  }
}

}  // namespace

uint16_t MouseDriverReset() {
  const uint16_t buttons = driver.buttons;
  const bool present = driver.present;
  // Queued events go with the old handler. Buttons still held stay known, so their release is
  // still seen as a change.
  driver = {};
  driver.present = present;
  driver.buttons = buttons;
  return present ? kStatusPresent : 0;
}

void MouseDriverShowCursor() {
  // Stopping at 0 means surplus shows are not saved up: from -1, show, show, hide ends at -1
  // again.
  if (driver.showCount < 0) ++driver.showCount;
}

void MouseDriverHideCursor() {
  if (driver.showCount > kLowestShowCount) --driver.showCount;
}

uint16_t MouseDriverState(uint16_t& x, uint16_t& y) {
  const bool fresh = detail::BeginPoll();
  detail::EndPoll(fresh);
  x = driver.x;
  y = driver.y;
  return driver.present ? driver.buttons : 0;
}

void MouseDriverSwapHandler(MouseUserHandler& handler, uint16_t& mask) {
  const MouseUserHandler previousHandler = driver.handler;
  const uint16_t previousMask = driver.mask;
  driver.handler = handler;
  driver.mask = mask;
  handler = previousHandler;
  mask = previousMask;
}

namespace detail {

void MovePointer(uint16_t x, uint16_t y) {
  if (!driver.present) return;
  x = x > kMaxX ? kMaxX : x;
  y = y > kMaxY ? kMaxY : y;
  if (x == driver.x && y == driver.y) return;
  driver.x = x;
  driver.y = y;
  Post(kMouseMoved);
}

void ChangeButton(uint16_t button, bool down) {
  if (!driver.present) return;
  const bool wasDown = (driver.buttons & button) != 0;
  if (wasDown == down) return;
  driver.buttons = static_cast<uint16_t>(down ? (driver.buttons | button) : (driver.buttons & ~button));
  Post(down ? PressCondition(button) : ReleaseCondition(button));
}

void DeliverMouseEvents() {
  if (driver.handlerRunning) return;
  while (!driver.pending.empty() && driver.handler != nullptr) {
    // Copied before the pop, which destroys the queue's own element.
    const MouseEvent event = driver.pending.front();
    driver.pending.pop_front();
    driver.handlerRunning = true;
    driver.handler(event.condition, event.buttons, event.x, event.y);
    driver.handlerRunning = false;
  }
  // Events are left here only when the handler was removed; a handler installed later does not get
  // them.
  driver.pending.clear();
}

bool MouseCursorShown() { return driver.present && driver.showCount == 0; }

uint16_t MouseColumn() { return driver.x / 2; }

uint16_t MouseRow() { return driver.y; }

}  // namespace detail

}  // namespace platform
