// The toolkit's side of the mouse driver: its services, and the handler the
// driver calls on every button press, which queues the press in the
// toolkit's event ring.
#pragma once

#include <cstdint>

#include "platform/pc/mouse_driver.h"
#include "toolkit/mouse_event_ring.h"
#include "toolkit/toolkit_state.h"

namespace toolkit {

// The events the handler asks for: left and right button presses only.
inline constexpr uint16_t MouseEventMask = platform::kLeftPressed | platform::kRightPressed;

// toolkitState.eventRing, the presses the driver reported and the event loop
// has not taken yet, and toolkitState.handlerInstalled, true between
// MouseInstallHandler and MouseRestoreHandler, live in toolkit_state.h.

// Resets the driver; its status, 0 when there is no mouse.
uint16_t MouseReset();
// Presents the back frame (when double buffering), then shows the cursor.
void MouseShow();
void MouseHide();
// The live button state; x and y in driver units (x twice the column).
uint16_t MouseGetState(uint16_t& x, uint16_t& y);

// Swaps the handler in with its mask, keeping the previous ones.
void MouseInstallHandler(platform::MouseUserHandler handler, uint16_t mask);
// Swaps the previous handler and mask back in.
void MouseRestoreHandler();

// Called by the driver, never by the program: queues one press.
void MouseEventHandler(uint16_t condition, uint16_t buttons, uint16_t x, uint16_t y);

// Takes the oldest queued press; false, with the outputs untouched, when
// none is queued.
bool MouseDequeue(uint16_t& buttons, uint16_t& x, uint16_t& y);

}  // namespace toolkit
