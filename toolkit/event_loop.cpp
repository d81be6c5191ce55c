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

// The pointer in screen pixels as last polled. It carries over from one
// call to the next, so a key that activates a slider or a Custom control
// before the first poll of a call passes the last known position (0, 0
// before any poll at all).
uint16_t& pointerX = toolkitState.pointerX;
uint16_t& pointerY = toolkitState.pointerY;
bool& quietIdle = toolkitState.quietIdle;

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
  LastPollTick = platform::BiosTickCount();
  uint16_t buttons = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  if (MouseDequeue(buttons, x, y)) {
    event.flags = (buttons & EventButtons) | EventQueued;
  } else {
    event.flags = MouseGetState(x, y) & EventButtons;
  }
  pointerX = x / 2;
  pointerY = y;
}

// Redraws the previous active control unpressed and, when a control was
// found, activates it and draws it pressed. Returns the code to report.
uint8_t Respond(Control* first, const Event& event) {
  Control* found = nullptr;
  const uint16_t code = HitTest(first, event.flags, event.key, pointerX, pointerY, found);
  if (code == 0 && ActiveControl == nullptr) return 0;
  graphics::WaitRetrace();
  MouseHide();
  if (ActiveControl != nullptr) DrawControl(ActiveControl, false);
  uint8_t result = 0;
  if (code != 0) {
    ActivateControl(*found, pointerX, pointerY);
    DrawControl(found, true);
    ActiveControl = found;
    result = static_cast<uint8_t>(code & 0xFF);
  } else {
    ActiveControl = nullptr;
  }
  MouseShow();
  return result;
}

void Release() {
  graphics::WaitRetrace();
  MouseHide();
  DrawControl(ActiveControl, false);
  MouseShow();
  ActiveControl = nullptr;
}

// One pass of the loop; 0 when it yields no code.
uint8_t Pass(uint8_t idleCode, Control* first) {
  Event event;
  uint8_t result = 0;
  const uint16_t pollTickBefore = LastPollTick;
  bool polled = false;
  bool activeAtPoll = false;
  if (TicksSince(LastPollTick) >= PollInterval) {
    polled = true;
    activeAtPoll = ActiveControl != nullptr;
    Poll(event);
  }
  if (event.flags == 0 && KeyPressed()) {
    event.key = ReadKey();
    event.flags |= EventKey;
    result = event.key;
  }
  bool idle = false;
  if (TicksSince(LastIdleTick) >= IdleInterval && (event.flags & (EventQueued | EventKey)) == 0 &&
      (Later(pollTickBefore, LastIdleTick) || event.flags == 0)) {
    LastIdleTick = platform::BiosTickCount();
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
  quietIdle = idle;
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
  if (!quietIdle || PollInterval != 0 || IdleInterval != 0) {
    graphics::WaitRetrace();
    return;
  }
  const uint32_t from = graphics::RetraceCount();
  graphics::WaitRetraceOrInput(lastRetrace);
  const uint32_t to = graphics::RetraceCount();
  if (to - from < 2) return;
  LastPollTick = platform::TickCountAtRetrace(to - 1);
  LastIdleTick = LastPollTick;
}

}  // namespace toolkit
