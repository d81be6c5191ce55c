// The mouse driver's side towards the machine: where pointer movement and
// button changes come in, when the user handler gets its calls, and what
// the frame output needs to draw the cursor.
#pragma once

#include <cstdint>

namespace platform::detail {

// Program-start state; present is false when there is no mouse at all.
void ResetMouseDriverState(bool present);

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
