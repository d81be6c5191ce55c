// The machine shown in an SDL2 window: the frame at the VGA monitor's 4:3
// shape, scaled without smoothing, and the real keyboard and mouse as the
// BIOS and the mouse driver would see them.
#include "platform/window/window_screen.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/display.h"
#include "platform/pc/mouse_driver.h"
#include "platform/screen/window_keys.h"
#include "platform/screen/window_viewport.h"
#include "platform/window/held_buttons.h"
#include "platform/window/window_drivers.h"
#include "platform/window/window_shot.h"
#include "platform/window/window_x11.h"

namespace platform::detail {

namespace {

constexpr int kTextureWidth = kFrameWidth;
constexpr int kTextureHeight = kFrameHeight;
// With nothing from the display SDL's pump still runs this often, for what
// comes another way (an input method's answers over D-Bus).
constexpr std::chrono::milliseconds kQuietPump{100};

// The mouse driver's button bit for an SDL button; 0 for any other.
uint16_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return kLeftButton;
    case SDL_BUTTON_RIGHT: return kRightButton;
    case SDL_BUTTON_MIDDLE: return kMiddleButton;
    default: return 0;
  }
}

// Unless SDL_VIDEODRIVER names a driver, only those that show a window.
bool ChooseVideoDrivers() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') return true;
  std::vector<std::string_view> available;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) available.emplace_back(SDL_GetVideoDriver(i));
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string list = VisibleDriverList(available, wayland != nullptr && *wayland != '\0');
  if (list.empty()) return false;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
  return true;
}

// The mailbox of the window whose screen may be lost, for the display's
// error handlers, which know nothing else.
std::atomic<WindowMailbox*> watchedMailbox{nullptr};

// The thread that met the loss sleeps for good: SDL and the display are
// not to be touched again, and the program's thread ends the process. In
// Xlib's handler for a broken connection it holds the display's lock, so
// the process must end without the ends the display's libraries
// registered, which would wait for that lock.
[[noreturn]] void SleepForGood() {
  for (;;) ::pause();
}

void ScreenLost(ScreenLoss why) {
  if (WindowMailbox* mailbox = watchedMailbox.load()) mailbox->Lose(why);
  // Xlib ends the process when its handler for a broken connection returns.
  if (why == ScreenLoss::DisplayGone) SleepForGood();
}

class WindowScreen {
 public:
  WindowScreen(WindowMailbox& mailbox, uint16_t initialScale)
      : mailbox_(mailbox), initialScale_(initialScale) {}

  bool Open(const std::string& title);
  // Until the program's stop; false when the screen was lost.
  bool Run();
  void Close();

 private:
  // The first scale and place for borders of that size.
  FirstWindow FirstPlace(const WindowBorders& borders) const;
  // Moves and sizes the new window again if its borders, once known, do
  // not fit the desktop beside it where it is.
  void FitBorders(FirstWindow& placed);
  // Where the frame sits, in window coordinates (those of mouse events).
  ViewRect WindowViewport() const;
  void Draw();
  void ToggleFullScreen();
  void WriteShot() const;
  void Push(const WindowInput& input) { mailbox_.PushInput(input); }
  // Every event SDL has, handled.
  void PumpEvents();
  void Handle(const SDL_Event& event);
  // A release the display saw but no event brought is given to the
  // machine all the same (held_buttons.h).
  void MatchRealButtons();
  void Button(uint16_t bit, bool down);
  // Reports the pointer at a window position if it names another pixel.
  void PointerAt(int32_t x, int32_t y);
  // Shows the desktop's pointer over the borders and hides it over the
  // frame, for the last position the pointer was seen at.
  void ShowDesktopPointerWhereItIs();
  void KeyDown(const SDL_KeyboardEvent& key);
  void WindowChanged(const SDL_WindowEvent& change);

  WindowMailbox& mailbox_;
  uint16_t initialScale_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  FramePixel pointer_{UINT16_MAX, UINT16_MAX};
  // The pointer's last window position, once one has been seen.
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
  bool pointerSeen_ = false;
  HeldButtons buttons_;
  // The frame drawn last, which is what F12 writes; black until the first.
  std::vector<uint32_t> shown_;
  bool repaint_ = true;
  // Where the window was before it went to full screen.
  SDL_Rect windowed_{0, 0, 0, 0};
};

// The desktop's usable area, the screen less its panels, decides the scale
// and the place; a driver that knows none (a virtual one) leaves the scale
// at 1.
FirstWindow WindowScreen::FirstPlace(const WindowBorders& borders) const {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
  }
  return ChooseFirstWindow(initialScale_, ViewRect{usable.x, usable.y, usable.w, usable.h},
                           borders);
}

void WindowScreen::FitBorders(FirstWindow& placed) {
  WindowBorders borders;
  if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom,
                               &borders.right) != 0) {
    return;
  }
  const FirstWindow fitted = FirstPlace(borders);
  if (fitted == placed) return;
  placed = fitted;
  SDL_SetWindowSize(window_, kShownWidth * placed.scale, kShownHeight * placed.scale);
  SDL_SetWindowPosition(window_, placed.x, placed.y);
}

bool WindowScreen::Open(const std::string& title) {
  // The machine core handles the stop signals itself; presents are paced
  // by the machine's 70 Hz clock, not the monitor's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  watchedMailbox.store(&mailbox_);
  if (!ChooseVideoDrivers() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // A display that breaks while the window is made is a loss too.
  WatchForBrokenConnection(ScreenLost);

  // The window manager's borders are not known yet: the window opens hidden
  // at the place for none, and moves if they turn out not to fit.
  FirstWindow placed = FirstPlace(WindowBorders{});
  window_ = SDL_CreateWindow(title.c_str(), placed.x, placed.y, kShownWidth * placed.scale,
                             kShownHeight * placed.scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kTextureWidth, kTextureHeight);
  }
  if (texture_ == nullptr) return false;
  WatchForLoss(window_, ScreenLost);
  // Raw display events, for a window destroyed by another client.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(window_, kShownWidth, kShownHeight);
  // Some drivers know the borders before the window shows, X11 once the
  // window manager has framed it.
  FitBorders(placed);
  SDL_ShowWindow(window_);
  FitBorders(placed);
  // Until the pointer is seen it is taken to be over the frame, where the
  // program draws its own cursor.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  // Black is shown until the first frame.
  shown_.assign(static_cast<size_t>(kTextureWidth) * kTextureHeight, 0xFF000000u);
  repaint_ = true;
  Draw();
  return true;
}

// A display that breaks while the window closes is reported like any
// other loss: the mailbox is watched until SDL has let go of the display.
void WindowScreen::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
  watchedMailbox.store(nullptr);
}

bool WindowScreen::Run() {
  while (true) {
    PumpEvents();
    MatchRealButtons();
    if (mailbox_.Loss() != ScreenLoss::None) return false;
    ScreenWork work = mailbox_.TakeWork(shown_);
    if (work.stop) return true;
    if (work.title) SDL_SetWindowTitle(window_, work.title->c_str());
    if (work.frame || repaint_) Draw();
    if (work.frame) mailbox_.Drawn(work.number);
    WaitForDisplay(window_, mailbox_.WakeDescriptor(), kQuietPump);
    mailbox_.DrainWake();
  }
}

void WindowScreen::Draw() {
  repaint_ = false;
  SDL_UpdateTexture(texture_, nullptr, shown_.data(),
                    kTextureWidth * static_cast<int>(sizeof(uint32_t)));
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const ViewRect view = FitFrame(width, height);
  const SDL_Rect target{view.x, view.y, view.width, view.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

ViewRect WindowScreen::WindowViewport() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return FitFrame(width, height);
}

// Without a window manager nobody else sizes the window for full screen or
// gives it its old size and place back, so both are done here too.
void WindowScreen::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    CoverDisplayIfNobodyDid(window_);
  }
  repaint_ = true;
}

// The shot goes to the current directory; the line on standard error tells
// a person at a terminal which name it took.
void WindowScreen::WriteShot() const {
  const ShotResult shot = WriteNewShot({}, shown_.data());
  if (shot.path.empty()) {
    std::fprintf(stderr, "F12: %s\n", shot.problem.c_str());
  } else {
    std::fprintf(stderr, "F12: wrote %s\n", shot.path.c_str());
  }
}

// A window uncovered, resized or moved to another screen shows the frame
// again. A resized window keeps the shape it was given: the frame stays
// 4:3 inside it with black borders. Setting the size back to 4:3 would
// fight the window manager in the middle of a drag, and a maximised or
// tiled window cannot take that shape at all.
void WindowScreen::WindowChanged(const SDL_WindowEvent& change) {
  switch (change.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      ShowDesktopPointerWhereItIs();
      repaint_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      repaint_ = true;
      break;
    default:
      break;
  }
}

void WindowScreen::PointerAt(int32_t x, int32_t y) {
  pointerX_ = x;
  pointerY_ = y;
  pointerSeen_ = true;
  ShowDesktopPointerWhereItIs();
  const FramePixel pixel = FramePixelAt(WindowViewport(), x, y);
  if (pixel == pointer_) return;
  pointer_ = pixel;
  WindowInput moved;
  moved.kind = WindowInput::Kind::Pointer;
  moved.column = pixel.column;
  moved.row = pixel.row;
  Push(moved);
}

void WindowScreen::ShowDesktopPointerWhereItIs() {
  if (!pointerSeen_) return;
  const bool shown = DesktopPointerShown(WindowViewport(), pointerX_, pointerY_);
  if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  }
}

void WindowScreen::Button(uint16_t bit, bool down) {
  buttons_.Change(bit, down);
  WindowInput changed;
  changed.kind = WindowInput::Kind::Button;
  changed.button = bit;
  changed.down = down;
  Push(changed);
}

// Asking the display first and pumping after means every event it sent
// before its answer has been handled: a button it calls up that is still
// down here, with no event for it since, lost its release.
void WindowScreen::MatchRealButtons() {
  if (!buttons_.AnyDown()) return;
  const std::optional<uint16_t> real = RealButtons(window_);
  if (!real) return;
  buttons_.Asked();
  PumpEvents();
  const uint16_t lost = buttons_.LostReleases(*real);
  for (const uint16_t bit : {kLeftButton, kRightButton, kMiddleButton}) {
    if ((lost & bit) != 0) Button(bit, false);
  }
}

// Keys the window keeps act once a press, not again as the key repeats;
// printable keys arrive as text instead.
void WindowScreen::KeyDown(const SDL_KeyboardEvent& key) {
  const WindowKey sorted = WindowKeyFor(static_cast<uint16_t>(key.keysym.scancode),
                                        (key.keysym.mod & KMOD_ALT) != 0,
                                        (key.keysym.mod & KMOD_NUM) != 0);
  const bool first = key.repeat == 0;
  if (sorted.action == WindowAction::ToggleFullScreen && first) ToggleFullScreen();
  if (sorted.action == WindowAction::WriteShot && first) WriteShot();
  if (sorted.action == WindowAction::ToggleRecording && first) {
    WindowInput toggle;
    toggle.kind = WindowInput::Kind::ToggleRecording;
    Push(toggle);
  }
  if (!sorted.bios) return;
  WindowInput pressed;
  pressed.kind = WindowInput::Kind::Key;
  pressed.key = *sorted.bios;
  Push(pressed);
}

void WindowScreen::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event);
}

void WindowScreen::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: {
      WindowInput close;
      close.kind = WindowInput::Kind::Close;
      Push(close);
      break;
    }
    case SDL_SYSWMEVENT:
      if (WindowDestroyedBy(event.syswm.msg, window_)) mailbox_.Lose(ScreenLoss::WindowDestroyed);
      break;
    case SDL_WINDOWEVENT:
      WindowChanged(event.window);
      break;
    case SDL_KEYDOWN:
      KeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      for (const BiosKey key : KeysForText(event.text.text)) {
        WindowInput typed;
        typed.kind = WindowInput::Kind::Key;
        typed.key = key;
        Push(typed);
      }
      break;
    case SDL_MOUSEMOTION:
      PointerAt(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint16_t bit = ButtonBit(event.button.button);
      if (bit == 0) break;
      PointerAt(event.button.x, event.button.y);
      Button(bit, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void RunWindowScreen(WindowMailbox& mailbox, uint16_t initialScale, const std::string& title) {
  WindowScreen screen(mailbox, initialScale);
  const bool opened = screen.Open(title);
  if (!opened) {
    screen.Close();
    mailbox.ReportOpen(false);
    mailbox.ReportClosed();
    return;
  }
  mailbox.ReportOpen(true);
  if (!screen.Run()) SleepForGood();
  screen.Close();
  mailbox.ReportClosed();
}

}  // namespace platform::detail
