#include "toolkit/event_loop.h"

#include "graphics/frame.h"
#include "platform/pc/timer.h"
#include "toolkit/activation.h"
#include "toolkit/control_drawing.h"
#include "toolkit/hit_test.h"
#include "toolkit/keyboard_input.h"
#include "toolkit/mouse.h"

namespace toolkit {

namespace {

// One input event: mouse buttons and origin in the flags, a key byte.
struct Event {
  uint16_t flags = 0;
  uint8_t key = 0;
};

uint16_t TicksSince(uint16_t tick) {
  return static_cast<uint16_t>(platform::BiosTickCount() - tick);
}

// Whether tick `a` is later than tick `b` on the wrapping 16-bit clock.
bool Later(uint16_t a, uint16_t b) { return static_cast<int16_t>(a - b) > 0; }

// A queued press if there is one, else the live mouse state.
void Poll(Event& event) {
  toolkitState.lastPollTick = platform::BiosTickCount();
  uint16_t buttons = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  if (MouseDequeue(buttons, x, y)) {
    event.flags = (buttons & EventButtons) | EventQueued;
  } else {
    event.flags = MouseGetState(x, y) & EventButtons;
  }
  toolkitState.pointerX = x / 2;
  toolkitState.pointerY = y;
}

// Redraws the previous active control unpressed and, when a control was
// found, activates it and draws it pressed. Returns the code to report.
uint8_t Respond(Control* first, const Event& event) {
  Control* found = nullptr;
  const uint16_t code =
      HitTest(first, event.flags, event.key, toolkitState.pointerX, toolkitState.pointerY, found);
  if (code == 0 && toolkitState.activeControl == nullptr) return 0;
  graphics::WaitRetrace();
  MouseHide();
  if (toolkitState.activeControl != nullptr) DrawControl(toolkitState.activeControl, false);
  uint8_t result = 0;
  if (code != 0) {
    ActivateControl(*found, toolkitState.pointerX, toolkitState.pointerY);
    DrawControl(found, true);
    toolkitState.activeControl = found;
    result = static_cast<uint8_t>(code & 0xFF);
  } else {
    toolkitState.activeControl = nullptr;
  }
  MouseShow();
  return result;
}

void Release() {
  graphics::WaitRetrace();
  MouseHide();
  DrawControl(toolkitState.activeControl, false);
  MouseShow();
  toolkitState.activeControl = nullptr;
}

// One pass of the loop; 0 when it yields no code.
uint8_t Pass(uint8_t idleCode, Control* first) {
  Event event;
  uint8_t result = 0;
  const uint16_t pollTickBefore = toolkitState.lastPollTick;
  bool polled = false;
  bool activeAtPoll = false;
  if (TicksSince(toolkitState.lastPollTick) >= toolkitState.pollInterval) {
    polled = true;
    activeAtPoll = toolkitState.activeControl != nullptr;
    Poll(event);
  }
  if (event.flags == 0 && KeyPressed()) {
    event.key = ReadKey();
    event.flags |= EventKey;
    result = event.key;
  }
  bool idle = false;
  if (TicksSince(toolkitState.lastIdleTick) >= toolkitState.idleInterval &&
      (event.flags & (EventQueued | EventKey)) == 0 &&
      (Later(pollTickBefore, toolkitState.lastIdleTick) || event.flags == 0)) {
    toolkitState.lastIdleTick = platform::BiosTickCount();
    idle = event.flags == 0 && polled;
    event.key = idleCode;
    event.flags |= EventKey;
    result = idleCode;
  }
  if (event.flags != 0) {
    const uint8_t code = Respond(first, event);
    if (code != 0) {
      result = code;
      idle = false;
    }
  } else if (polled && activeAtPoll) {
    Release();
  }
  toolkitState.quietIdle = idle;
  return result;
}

}  // namespace

uint8_t RunEventLoop(uint8_t idleCode, Control* first) {
  for (;;) {
    const uint8_t result = Pass(idleCode, first);
    if (result != 0) return result;
  }
}

// With both intervals 0 each of the passes slept through would have polled
// and given the idle code at once, the last of them at the start of the
// retrace before the one the wait ended at; nothing else of them differs
// from the pass before the wait, since no input came while they ran.
void WaitAfterIdleCode(uint32_t lastRetrace) {
  if (!toolkitState.quietIdle || toolkitState.pollInterval != 0 || toolkitState.idleInterval != 0) {
    graphics::WaitRetrace();
    return;
  }
  const uint32_t from = graphics::RetraceCount();
  graphics::WaitRetraceOrInput(lastRetrace);
  const uint32_t to = graphics::RetraceCount();
  if (to - from < 2) return;
  toolkitState.lastPollTick = platform::TickCountAtRetrace(to - 1);
  toolkitState.lastIdleTick = toolkitState.lastPollTick;
}

}  // namespace toolkit
