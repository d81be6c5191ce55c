// What the window needs of X11 itself, beyond what SDL offers. Everything
// here does nothing, or answers as if it could not tell, where no X11
// window is behind the SDL window. All of it runs on the window's thread.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/window/window_mailbox.h"

namespace platform::detail {

// After a switch to full screen: makes the real window cover its display
// when it does not already. Under X11 without a window manager nobody acts
// on a request for full screen: SDL then takes the window to have the
// screen's size while the X window keeps the size it had, and the frame is
// drawn for the wrong size, cropped.
void CoverDisplayIfNobodyDid(SDL_Window* window);

// Sleeps until the display sends something, the descriptor becomes
// readable or the time passes. Events Xlib has read and queued already end
// it at once. Where it cannot watch the display it sleeps 10 ms at most,
// so SDL's pump runs that often.
void WaitForDisplay(SDL_Window* window, int wakeDescriptor, std::chrono::milliseconds time);

// The buttons the display says are down now, as mouse-driver button bits;
// none where it cannot tell. It asks the display and waits for the answer,
// so once it returns every event the display sent before it answered is
// in Xlib's queue, for the next pump.
std::optional<uint16_t> RealButtons(SDL_Window* window);

// From now on a broken connection to the display calls lost (on the
// thread that met it) instead of ending the process; lost must not return.
void WatchForBrokenConnection(void (*lost)(ScreenLoss why));

// From now on a broken connection to the display, or the window destroyed
// by another client, calls lost (on this thread) instead of ending the
// process. After a broken connection lost must not return: Xlib ends the
// process if it does. X errors on other resources go to the handler that
// was there before.
void WatchForLoss(SDL_Window* window, void (*lost)(ScreenLoss why));

// Whether an SDL_SYSWMEVENT tells that the window was destroyed.
bool WindowDestroyedBy(const SDL_SysWMmsg* message, SDL_Window* window);

}  // namespace platform::detail
