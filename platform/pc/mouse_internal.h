// The mouse driver's side towards the machine: its state and its reset,
// where pointer movement and button changes come in, when the user handler gets its calls, and what the frame output needs
// to draw the cursor.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/pc/mouse_driver.h"

namespace platform::detail {

// An event the user handler has still to be called for.
struct MouseEvent {
  uint16_t condition;
  uint16_t buttons;
  uint16_t x;
  uint16_t y;
};

// At program start: a mouse present, the cursor hidden, no button down, the
// pointer centred, no handler.
struct MouseState {
  bool present = true;  // false when there is no mouse at all
  int32_t showCount = -1;
  uint16_t buttons = 0;
  uint16_t x = 320;
  uint16_t y = 100;
  MouseUserHandler handler = nullptr;
  uint16_t mask = 0;
  bool handlerRunning = false;
  std::deque<MouseEvent> pending;
};

inline MouseState mouseState;

// The mouse as at program start, present; the machine's reset calls it. (A
// program's own reset of the driver, MouseDriverReset, keeps what the
// hardware holds: whether there is a mouse and its buttons.)
void ResetMouseState();

// The pointer moved to driver position (x, y): x 0 to 639, y 0 to 199.
void MovePointer(uint16_t x, uint16_t y);
// A button (kLeftButton, kRightButton, kMiddleButton) went down or up.
void ChangeButton(uint16_t button, bool down);

// Calls the user handler for the events its mask asked for, oldest first.
// Does nothing while the handler runs: what arrives then waits its turn.
void DeliverMouseEvents();

// The cursor is drawn when the show count is 0 and a mouse is present.
bool MouseCursorShown();
// Where the cursor's hotspot is, in frame pixels.
uint16_t MouseColumn();
uint16_t MouseRow();

}  // namespace platform::detail
