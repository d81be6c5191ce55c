// The window at full screen where no window manager puts it there. Under
// X11 without a window manager nobody acts on a request for full screen:
// SDL then takes the window to have the screen's size while the X window
// keeps the size it had, and the frame is drawn for the wrong size,
// cropped. Here the X window itself is moved and sized to match.
#pragma once

#include <SDL.h>

namespace platform::detail {

// After a switch to full screen: makes the real window cover its display
// when it does not already. Does nothing where no X11 window is behind it.
void CoverDisplayIfNobodyDid(SDL_Window* window);

}  // namespace platform::detail
