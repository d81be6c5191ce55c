/*
 * Reaches past SDL to the Xlib connection behind a window, to sleep on its socket, read the real
 * button state, cover the display and catch the loss of the screen. The functions that need the X
 * window ask SDL for its handles first, and give up or wait blindly when another driver made it.
 * Xlib's error handlers take no context argument, so the callback and the watched window's id are
 * kept in file-wide atomics, stored before the handler that reads them is installed.
 */
#include "platform/window/window_x11.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <atomic>

#include "platform/window/held_buttons.h"

namespace platform::detail {

namespace {

// Without a display to watch, how long the wait lasts at most.
constexpr int kBlindWaitMilliseconds = 10;

int BlindWait(int wakeDescriptor, std::chrono::milliseconds time) {
  pollfd wake{wakeDescriptor, POLLIN, 0};
  // A wait of 100 ms is cut to 10, one of 4 ms stays 4.
  const int64_t wait = std::min<int64_t>(time.count(), kBlindWaitMilliseconds);
  return poll(&wake, 1, static_cast<int>(wait));
}

}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QRB_HAVE_X11)

namespace {

static_assert(kXLeftButtonMask == Button1Mask && kXMiddleButtonMask == Button2Mask &&
              kXRightButtonMask == Button3Mask);

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL checks this version to learn which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

std::atomic<void (*)(ScreenLoss)> lossReport{nullptr};
std::atomic<unsigned long> watchedWindow{0};
int (*earlierErrorHandler)(Display*, XErrorEvent*) = nullptr;

void ReportLoss(ScreenLoss why) {
  if (void (*report)(ScreenLoss) = lossReport.load()) report(why);
}

extern "C" int OnConnectionBroken(Display*) {
  ReportLoss(ScreenLoss::DisplayGone);
  return 0;
}

// Requests on a window another client destroyed fail with BadWindow (or
// BadDrawable for drawing); Xlib's default handler would end the process.
extern "C" int OnRequestFailed(Display* display, XErrorEvent* error) {
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  // The id must match too: the same error on another window or pixmap says nothing about this one.
  if (gone && error->resourceid == watchedWindow.load()) {
    ReportLoss(ScreenLoss::WindowDestroyed);
    return 0;
  }
  // The pointer is still null if an error comes between XSetErrorHandler's return and the
  // assignment after it.
  return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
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
  // Asks the server, not SDL, whose record may already hold the full-screen size. Zero means
  // failure here, unlike SDL's calls.
  if (XGetWindowAttributes(connection, xWindow, &actual) == 0) return;
  // A window manager that did its work left the window the display's size.
  if (actual.width == display.w && actual.height == display.h) return;
  XMoveResizeWindow(connection, xWindow, display.x, display.y, static_cast<unsigned>(display.w),
                    static_cast<unsigned>(display.h));
  XRaiseWindow(connection, xWindow);
  XFlush(connection);
}

void WaitForDisplay(SDL_Window* window, int wakeDescriptor, std::chrono::milliseconds time) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) {
    BlindWait(wakeDescriptor, time);
    return;
  }
  Display* connection = info.info.x11.display;
  XFlush(connection);
  // Events already read off the socket no longer make it readable, so poll would sleep past them.
  if (XEventsQueued(connection, QueuedAlready) > 0) return;
  pollfd watched[2] = {{ConnectionNumber(connection), POLLIN, 0}, {wakeDescriptor, POLLIN, 0}};
  poll(watched, 2, static_cast<int>(time.count()));
}

std::optional<uint16_t> RealButtons(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return std::nullopt;
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned int mask = 0;
  // A request that fails leaves the mask at 0, which reads as no button down.
  XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &x,
                &y, &mask);
  return ButtonsOfXMask(mask);
}

void WatchForBrokenConnection(void (*lost)(ScreenLoss why)) {
  lossReport.store(lost);
  XSetIOErrorHandler(OnConnectionBroken);
}

void WatchForLoss(SDL_Window* window, void (*lost)(ScreenLoss why)) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  watchedWindow.store(info.info.x11.window);
  WatchForBrokenConnection(lost);
  int (*earlier)(Display*, XErrorEvent*) = XSetErrorHandler(OnRequestFailed);
  // A second call gets OnRequestFailed itself back; storing that would make the handler call
  // itself without end.
  if (earlier != OnRequestFailed) earlierErrorHandler = earlier;
}

bool WindowDestroyedBy(const SDL_SysWMmsg* message, SDL_Window* window) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != DestroyNotify) return false;
  SDL_SysWMinfo info;
  // DestroyNotify can also name another window, such as a child, so the ids are compared.
  return X11Info(window, info) && event.xdestroywindow.window == info.info.x11.window;
}

#else

void CoverDisplayIfNobodyDid(SDL_Window*) {}

void WaitForDisplay(SDL_Window*, int wakeDescriptor, std::chrono::milliseconds time) {
  BlindWait(wakeDescriptor, time);
}

// An answer of 0 would instead claim that no button is down, and the caller would release those
// held.
std::optional<uint16_t> RealButtons(SDL_Window*) { return std::nullopt; }

void WatchForBrokenConnection(void (*)(ScreenLoss)) {}

void WatchForLoss(SDL_Window*, void (*)(ScreenLoss)) {}

bool WindowDestroyedBy(const SDL_SysWMmsg*, SDL_Window*) { return false; }

#endif

}  // namespace platform::detail
