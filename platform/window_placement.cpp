/*
 * Asks the X server for the window's real size and, only when it differs from the bounds SDL gives
 * for its display, moves, sizes and raises the X window directly. A build without X11 gets an
 * empty function.
 */
#include "platform/window_placement.h"

#include <SDL_syswm.h>

namespace platform::detail {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QRB_HAVE_X11)

void CoverDisplayIfNobodyDid(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn the struct's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  SDL_Rect display{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
  Display* connection = info.info.x11.display;
  const Window xWindow = info.info.x11.window;
  XWindowAttributes actual;
  if (XGetWindowAttributes(connection, xWindow, &actual) == 0) return;
  // A window manager that did its work left the window the display's size.
  if (actual.width == display.w && actual.height == display.h) return;
  XMoveResizeWindow(connection, xWindow, display.x, display.y, static_cast<unsigned>(display.w),
                    static_cast<unsigned>(display.h));
  XRaiseWindow(connection, xWindow);
  // Xlib buffers requests; without the flush these could wait for a later call.
  XFlush(connection);
}

#else

void CoverDisplayIfNobodyDid(SDL_Window*) {}

#endif

}  // namespace platform::detail
