// What the window needs of X11 itself, beyond what SDL offers. Everything
// here does nothing, or answers as if it could not tell, where no X11
// window is behind the SDL window.
#pragma once

#include <SDL.h>

namespace platform::detail {

// After a switch to full screen: makes the real window cover its display
// when it does not already. Under X11 without a window manager nobody acts
// on a request for full screen: SDL then takes the window to have the
// screen's size while the X window keeps the size it had, and the frame is
// drawn for the wrong size, cropped.
void CoverDisplayIfNobodyDid(SDL_Window* window);

// Whether the display may have sent something SDL has not taken yet:
// events Xlib has read and queued, or bytes on the display's connection.
// True where it cannot tell.
bool DisplayMayHaveInput(SDL_Window* window);

}  // namespace platform::detail
