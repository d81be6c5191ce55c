// The window's own thread: it opens the SDL window, draws the frames the
// program posts, draws them again when the window system needs it, and
// turns SDL's events into the machine's input. Every SDL call of the
// window is made on this thread, the one that made the window and its
// renderer, as SDL requires.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/window_mailbox.h"

namespace platform::detail {

// Runs until the program posts its stop, then closes the window and SDL
// and reports them closed. Reports whether the window opened; one that did
// not returns at once. A lost screen is reported and the thread then
// sleeps for good without touching SDL again, while the program ends.
void RunWindowScreen(WindowMailbox& mailbox, uint16_t initialScale, const std::string& title);

}  // namespace platform::detail
