// The mouse driver. Positions are in driver units: x 0 to 639 (two units a
// screen column in the 320 x 200 mode), y 0 to 199 (the screen row).
#pragma once

#include <cstdint>

namespace platform {

// Condition-mask bits of driver events.
inline constexpr uint16_t kMouseMoved = 0x01;
inline constexpr uint16_t kLeftPressed = 0x02;
inline constexpr uint16_t kLeftReleased = 0x04;
inline constexpr uint16_t kRightPressed = 0x08;
inline constexpr uint16_t kRightReleased = 0x10;
inline constexpr uint16_t kMiddlePressed = 0x20;
inline constexpr uint16_t kMiddleReleased = 0x40;

// Button-state bits.
inline constexpr uint16_t kLeftButton = 0x01;
inline constexpr uint16_t kRightButton = 0x02;
inline constexpr uint16_t kMiddleButton = 0x04;

// A user handler: condition mask, buttons, x, y. The driver calls it for
// every event its mask asks for, between two steps of the program (when the
// program next calls into the machine); it is never re-entered.
using MouseUserHandler = void (*)(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y);

// Function 0: resets the driver (cursor hidden, handler removed, pointer
// centred) and returns its status, 0xFFFF when a mouse is present and 0 when
// there is none.
uint16_t MouseDriverReset();
// Functions 1 and 2: the cursor shows while the show count is 0; a hide
// lowers it, a show raises it up to 0, so pairs nest. Reset leaves it at -1.
void MouseDriverShowCursor();
void MouseDriverHideCursor();
// Function 3: the button state, and the position in driver units.
uint16_t MouseDriverState(uint16_t& x, uint16_t& y);
// Function 20: installs handler and mask, and hands back the previous ones
// in the same two variables.
void MouseDriverSwapHandler(MouseUserHandler& handler, uint16_t& mask);

}  // namespace platform
