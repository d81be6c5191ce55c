// The machine shown in an SDL2 window: the frame at the VGA monitor's 4:3
// shape, scaled without smoothing, and the real keyboard and mouse as the
// BIOS and the mouse driver would see them.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/mouse_driver.h"
#include "platform/pump_schedule.h"
#include "platform/window_drivers.h"
#include "platform/window_keys.h"
#include "platform/window_x11.h"
#include "platform/window_shot.h"
#include "platform/window_viewport.h"

namespace platform::detail {

namespace {

constexpr int kTextureWidth = kFrameWidth;
// What the title gains while F11's recording is on.
constexpr char kRecordingMark[] = " (recording)";
constexpr int kTextureHeight = kFrameHeight;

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

class WindowBackend final : public DisplayBackend {
 public:
  explicit WindowBackend(uint16_t initialScale) : initialScale_(initialScale) {}
  ~WindowBackend() override {
    if (ScreenOpen()) CloseScreen();
  }

  bool OpenScreen(std::string_view title) override;
  void CloseScreen() override;
  bool ScreenOpen() const override { return window_ != nullptr; }
  void Present(const uint32_t* pixels) override;
  bool NeedsRepaint() const override { return repaint_; }
  bool PollInput(InputSink& sink) override;
  // Hands every event SDL has to the sink; true when any was input.
  bool PumpInput(InputSink& sink);
  void WaitForInput(std::chrono::nanoseconds time) override;
  void SetTitle(std::string_view title) override;
  void ShowRecording(bool on) override;

 private:
  // The first scale and place for borders of that size.
  FirstWindow FirstPlace(const WindowBorders& borders) const;
  // Moves and sizes the new window again if its borders, once known, do
  // not fit the desktop beside it where it is.
  void FitBorders(FirstWindow& placed);
  // Where the frame sits, in window coordinates (those of mouse events).
  ViewRect WindowViewport() const;
  // The program's title, marked while F11's recording is on.
  void ShowTitle();
  void ToggleFullScreen();
  void WriteShot() const;
  // Reports the pointer at a window position if it names another pixel.
  bool PointerAt(InputSink& sink, int32_t x, int32_t y);
  // Shows the desktop's pointer over the borders and hides it over the
  // frame, for the last position the pointer was seen at.
  void ShowDesktopPointerWhereItIs();
  bool KeyDown(InputSink& sink, const SDL_KeyboardEvent& key);
  void WindowChanged(const SDL_WindowEvent& change);

  uint16_t initialScale_;
  std::string title_;
  bool recordingShown_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  FramePixel pointer_{UINT16_MAX, UINT16_MAX};
  // The pointer's last window position, once one has been seen.
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
  bool pointerSeen_ = false;
  // The frame last shown, which is what F12 writes. A frame equal to it is
  // not drawn again unless the window needs repainting, so a program that
  // waits costs almost nothing.
  std::vector<uint32_t> shown_;
  bool repaint_ = true;
  // Where the window was before it went to full screen.
  SDL_Rect windowed_{0, 0, 0, 0};
  PumpSchedule pumps_;
};

// The desktop's usable area, the screen less its panels, decides the scale
// and the place; a driver that knows none (a virtual one) leaves the scale
// at 1.
FirstWindow WindowBackend::FirstPlace(const WindowBorders& borders) const {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
  }
  return ChooseFirstWindow(initialScale_, ViewRect{usable.x, usable.y, usable.w, usable.h},
                           borders);
}

void WindowBackend::FitBorders(FirstWindow& placed) {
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

bool WindowBackend::OpenScreen(std::string_view title) {
  if (ScreenOpen()) return true;
  // The machine core handles SIGINT and SIGTERM itself; presents are paced
  // by the machine's 70 Hz clock, not the monitor's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!ChooseVideoDrivers() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;

  // The window manager's borders are not known yet: the window opens hidden
  // at the place for none, and moves if they turn out not to fit.
  FirstWindow placed = FirstPlace(WindowBorders{});
  title_ = std::string(title);
  recordingShown_ = false;
  window_ = SDL_CreateWindow(title_.c_str(), placed.x, placed.y, kShownWidth * placed.scale,
                             kShownHeight * placed.scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kTextureWidth, kTextureHeight);
  }
  if (texture_ == nullptr) {
    CloseScreen();
    return false;
  }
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
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  pointer_ = FramePixel{UINT16_MAX, UINT16_MAX};
  pointerSeen_ = false;
  pumps_.Reset();
  // Black is shown until the first present.
  shown_.assign(static_cast<size_t>(kTextureWidth) * kTextureHeight, 0xFF000000u);
  repaint_ = true;
  return true;
}

// The screen counts as closed before SDL is asked to close it. When the
// display has gone away, Xlib ends the process from inside SDL, and the
// end must not close the screen a second time: that would wait for the
// dead display for ever, at full speed.
void WindowBackend::CloseScreen() {
  SDL_Texture* texture = std::exchange(texture_, nullptr);
  SDL_Renderer* renderer = std::exchange(renderer_, nullptr);
  SDL_Window* window = std::exchange(window_, nullptr);
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
}

void WindowBackend::Present(const uint32_t* pixels) {
  if (!ScreenOpen()) return;
  const uint32_t* end = pixels + kTextureWidth * kTextureHeight;
  if (!repaint_ && std::equal(pixels, end, shown_.begin(), shown_.end())) return;
  shown_.assign(pixels, end);
  repaint_ = false;
  SDL_UpdateTexture(texture_, nullptr, pixels, kTextureWidth * static_cast<int>(sizeof(uint32_t)));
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

void WindowBackend::SetTitle(std::string_view title) {
  title_ = std::string(title);
  ShowTitle();
}

void WindowBackend::ShowRecording(bool on) {
  if (on == recordingShown_) return;
  recordingShown_ = on;
  ShowTitle();
}

void WindowBackend::ShowTitle() {
  if (!ScreenOpen()) return;
  SDL_SetWindowTitle(window_, (recordingShown_ ? title_ + kRecordingMark : title_).c_str());
}

ViewRect WindowBackend::WindowViewport() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return FitFrame(width, height);
}

// Without a window manager nobody else sizes the window for full screen or
// gives it its old size and place back, so both are done here too.
void WindowBackend::ToggleFullScreen() {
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
void WindowBackend::WriteShot() const {
  const ShotResult shot = WriteNewShot({}, shown_.data());
  if (shot.path.empty()) {
    std::fprintf(stderr, "F12: %s\n", shot.problem.c_str());
  } else {
    std::fprintf(stderr, "F12: wrote %s\n", shot.path.c_str());
  }
}

// A window uncovered, resized or moved to another screen shows the frame
// again at the next present. A resized window keeps the shape it was given:
// the frame stays 4:3 inside it with black borders. Setting the size back
// to 4:3 would fight the window manager in the middle of a drag, and a
// maximised or tiled window cannot take that shape at all.
void WindowBackend::WindowChanged(const SDL_WindowEvent& change) {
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

bool WindowBackend::PointerAt(InputSink& sink, int32_t x, int32_t y) {
  pointerX_ = x;
  pointerY_ = y;
  pointerSeen_ = true;
  ShowDesktopPointerWhereItIs();
  const FramePixel pixel = FramePixelAt(WindowViewport(), x, y);
  if (pixel == pointer_) return false;
  pointer_ = pixel;
  sink.PointerMoved(pixel.column, pixel.row);
  return true;
}

void WindowBackend::ShowDesktopPointerWhereItIs() {
  if (!pointerSeen_) return;
  const bool shown = DesktopPointerShown(WindowViewport(), pointerX_, pointerY_);
  if ((SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE) != shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  }
}

// Keys the window keeps act once a press, not again as the key repeats;
// printable keys arrive as text instead.
bool WindowBackend::KeyDown(InputSink& sink, const SDL_KeyboardEvent& key) {
  const WindowKey sorted = WindowKeyFor(static_cast<uint16_t>(key.keysym.scancode),
                                        (key.keysym.mod & KMOD_ALT) != 0,
                                        (key.keysym.mod & KMOD_NUM) != 0);
  if (sorted.action == WindowAction::ToggleFullScreen && key.repeat == 0) ToggleFullScreen();
  if (sorted.action == WindowAction::WriteShot && key.repeat == 0) WriteShot();
  if (sorted.action == WindowAction::ToggleRecording && key.repeat == 0) sink.RecordingToggled();
  if (!sorted.bios) return false;
  sink.KeyPressed(*sorted.bios);
  return true;
}

// SDL's event pump is the dearest part of a poll that finds nothing (some
// 25 us, four reads of the display's connection): it runs when the
// schedule says so.
bool WindowBackend::PollInput(InputSink& sink) {
  if (!ScreenOpen()) return false;
  if (!pumps_.Due(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE,
                  DisplayMayHaveInput(window_))) {
    return false;
  }
  const bool delivered = PumpInput(sink);
  pumps_.Pumped(delivered);
  return delivered;
}

bool WindowBackend::PumpInput(InputSink& sink) {
  bool delivered = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        sink.CloseRequested();
        delivered = true;
        break;
      case SDL_WINDOWEVENT:
        WindowChanged(event.window);
        break;
      case SDL_KEYDOWN:
        delivered = KeyDown(sink, event.key) || delivered;
        break;
      case SDL_TEXTINPUT:
        for (const BiosKey key : KeysForText(event.text.text)) {
          sink.KeyPressed(key);
          delivered = true;
        }
        break;
      case SDL_MOUSEMOTION:
        delivered = PointerAt(sink, event.motion.x, event.motion.y) || delivered;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const uint16_t bit = ButtonBit(event.button.button);
        if (bit == 0) break;
        PointerAt(sink, event.button.x, event.button.y);
        sink.ButtonChanged(bit, event.type == SDL_MOUSEBUTTONDOWN);
        delivered = true;
        break;
      }
      default:
        break;
    }
  }
  return delivered;
}

// SDL wakes as soon as an event comes (on X11 and Wayland it waits on the
// display's connection). The event stays queued for the next poll. The
// wait is counted in whole milliseconds, rounded up, so it never ends
// before the time.
void WindowBackend::WaitForInput(std::chrono::nanoseconds time) {
  const int64_t milliseconds = (time.count() + 999999) / 1000000;
  if (!ScreenOpen() || milliseconds <= 0) return;
  SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
}

}  // namespace

std::unique_ptr<DisplayBackend> MakeWindowBackend(uint16_t initialScale) {
  return std::make_unique<WindowBackend>(initialScale);
}

}  // namespace platform::detail
