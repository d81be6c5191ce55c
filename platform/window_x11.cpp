/*
 * Reaches through SDL to the Xlib connection and window for two tasks: making the window cover its
 * display, and checking for waiting input without blocking. Both ask X11Info first and give up on
 * their task when it fails.
 */
#include "platform/window_x11.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace platform::detail {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QRB_HAVE_X11)

namespace {

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void CoverDisplayIfNobodyDid(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  SDL_Rect display{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
  Display* connection = info.info.x11.display;
  const Window xWindow = info.info.x11.window;
  XWindowAttributes actual;
  // The size comes from the X server because SDL's own record may already claim the full screen.
  if (XGetWindowAttributes(connection, xWindow, &actual) == 0) return;
  // A window manager that did its work left the window the display's size.
  if (actual.width == display.w && actual.height == display.h) return;
  XMoveResizeWindow(connection, xWindow, display.x, display.y, static_cast<unsigned>(display.w),
                    static_cast<unsigned>(display.h));
  XRaiseWindow(connection, xWindow);
  XFlush(connection);
}

bool DisplayMayHaveInput(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return true;
  Display* connection = info.info.x11.display;
  // Events already in Xlib's queue no longer make the connection readable, so poll alone would
  // miss them. QueuedAlready counts them without reading the connection.
  if (XEventsQueued(connection, QueuedAlready) > 0) return true;
  pollfd readable{ConnectionNumber(connection), POLLIN, 0};
  // A zero timeout returns at once. An error (-1) also counts as true.
  return poll(&readable, 1, 0) != 0;
}

#else

void CoverDisplayIfNobodyDid(SDL_Window*) {}
bool DisplayMayHaveInput(SDL_Window*) { return true; }

#endif

}  // namespace platform::detail
