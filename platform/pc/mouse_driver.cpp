/*
 * Turns pointer moves and button changes into a state that programs can poll and into events for a
 * handler they install. MovePointer and ChangeButton update mouseState first and then queue an
 * event through Post. DeliverMouseEvents later calls the handler, oldest event first.
 */
#include "platform/pc/mouse_driver.h"

#include "platform/core/device_calls.h"
#include "platform/pc/mouse_internal.h"

namespace platform {

namespace {

constexpr uint16_t kStatusPresent = 0xFFFF;
constexpr uint16_t kMaxX = 639;
constexpr uint16_t kMaxY = 199;
constexpr int32_t kLowestShowCount = -32768;

// The mask is tested when the event happens, so a later mask does not filter what is already
// queued. Buttons and position are copied, and the handler sees them as they were at that moment.
void Post(uint16_t condition) {
  if (detail::mouseState.handler != nullptr && (detail::mouseState.mask & condition) != 0) {
    detail::mouseState.pending.push_back(
        {condition, detail::mouseState.buttons, detail::mouseState.x, detail::mouseState.y});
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
  const uint16_t buttons = detail::mouseState.buttons;
  const bool present = detail::mouseState.present;
  // Drops the handler, its mask and the waiting events. Held buttons are put back afterwards, so
  // that their release still counts as a change in ChangeButton.
  detail::mouseState = {};
  detail::mouseState.present = present;
  detail::mouseState.buttons = buttons;
  return present ? kStatusPresent : 0;
}

void MouseDriverShowCursor() {
  // The count stops at 0, so extra shows are not saved up, while two hides (-2) need two shows.
  if (detail::mouseState.showCount < 0) ++detail::mouseState.showCount;
}

void MouseDriverHideCursor() {
  if (detail::mouseState.showCount > kLowestShowCount) --detail::mouseState.showCount;
}

uint16_t MouseDriverState(uint16_t& x, uint16_t& y) {
  const bool fresh = detail::BeginPoll();
  detail::EndPoll(fresh);
  // Read after the poll, so a move made during it is in the answer; the position is given even
  // when no mouse is present.
  x = detail::mouseState.x;
  y = detail::mouseState.y;
  return detail::mouseState.present ? detail::mouseState.buttons : 0;
}

void MouseDriverSwapHandler(MouseUserHandler& handler, uint16_t& mask) {
  // The arguments carry the new pair in and the old pair out, so a second call with the same
  // variables puts the first handler back.
  const MouseUserHandler previousHandler = detail::mouseState.handler;
  const uint16_t previousMask = detail::mouseState.mask;
  detail::mouseState.handler = handler;
  detail::mouseState.mask = mask;
  handler = previousHandler;
  mask = previousMask;
}

namespace detail {

void ResetMouseState() { mouseState = {}; }

void MovePointer(uint16_t x, uint16_t y) {
  if (!detail::mouseState.present) return;
  // Limited before the comparison: at x = 639 a move to 700 becomes 639 and, with y unchanged,
  // posts nothing.
  x = x > kMaxX ? kMaxX : x;
  y = y > kMaxY ? kMaxY : y;
  if (x == detail::mouseState.x && y == detail::mouseState.y) return;
  detail::mouseState.x = x;
  detail::mouseState.y = y;
  Post(kMouseMoved);
}

void ChangeButton(uint16_t button, bool down) {
  if (!detail::mouseState.present) return;
  const bool wasDown = (detail::mouseState.buttons & button) != 0;
  if (wasDown == down) return;
  detail::mouseState.buttons = static_cast<uint16_t>(down ? (detail::mouseState.buttons | button)
                                                          : (detail::mouseState.buttons & ~button));
  // Comes after the update, so a press event already includes its button and a release event no
  // longer does.
  Post(down ? PressCondition(button) : ReleaseCondition(button));
}

void DeliverMouseEvents() {
  // A call made while the handler runs returns at once; the outer loop delivers what is queued.
  if (detail::mouseState.handlerRunning) return;
  while (!detail::mouseState.pending.empty() && detail::mouseState.handler != nullptr) {
    const MouseEvent event = detail::mouseState.pending.front();
    // Removed before the call, so the handler may cause new events, which this loop then reaches.
    detail::mouseState.pending.pop_front();
    detail::mouseState.handlerRunning = true;
    detail::mouseState.handler(event.condition, event.buttons, event.x, event.y);
    detail::mouseState.handlerRunning = false;
  }
  // Events remain here only when there is no handler, for example after it removed itself; a
  // handler installed later does not get them.
  detail::mouseState.pending.clear();
}

bool MouseCursorShown() { return detail::mouseState.present && detail::mouseState.showCount == 0; }

// Mouse x runs from 0 to 639 over a frame 320 wide: 639 gives column 319.
uint16_t MouseColumn() { return detail::mouseState.x / 2; }

uint16_t MouseRow() { return detail::mouseState.y; }

}  // namespace detail

}  // namespace platform
