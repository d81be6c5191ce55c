// What a way of showing the machine to a person must provide: a screen that
// opens and closes, frames to present and the real input it gathers. The
// machine core owns the clock, the frame, the colour table and the devices;
// a backend only shows and listens.
#pragma once

#include <chrono>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/clock_sleep.h"

#include "platform/pc/keyboard.h"

namespace platform::detail {

// Why a screen went away on its own, the person never having closed it.
enum class ScreenLoss : uint8_t { None, DisplayGone, WindowDestroyed };

// Where a backend delivers the input it gathered.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void KeyPressed(BiosKey key) = 0;
  // Pointer position in frame pixels, already clamped to 0..319, 0..199.
  virtual void PointerMoved(uint16_t column, uint16_t row) = 0;
  // button: one of the button-state bits of mouse_driver.h.
  virtual void ButtonChanged(uint16_t button, bool down) = 0;
  // The person closed the window.
  virtual void CloseRequested() = 0;
  // The person asked to start or end a recording (F11).
  virtual void RecordingToggled() = 0;
  // The screen is gone (why is never None): the display's connection
  // broke, or another program destroyed the window.
  virtual void ScreenLost(ScreenLoss why) = 0;
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // Opens the screen at the first switch to the graphics mode; false when
  // no screen can be opened.
  virtual bool OpenScreen(std::string_view title) = 0;
  virtual void CloseScreen() = 0;
  virtual bool ScreenOpen() const = 0;
  // Shows one 320 x 200 frame of 0xAARRGGBB pixels, row by row. The machine
  // presents a frame when it differs from the one before, or when the
  // screen needs it again.
  virtual void Present(const uint32_t* pixels) = 0;
  // Returns once every frame presented so far is on the screen (or was
  // skipped for a newer one): presents may be drawn on a thread of the
  // screen's own, and a measurement of their cost waits for them.
  virtual void WaitForPresents() {}
  // Whether the screen lost what it showed (uncovered, resized) and needs
  // the frame again though the frame has not changed.
  virtual bool NeedsRepaint() const { return false; }
  // Hands every pending real event to the sink; true when there was any.
  virtual bool PollInput(InputSink& sink) = 0;
  // Returns once the time has passed or as soon as real input may be
  // waiting, whichever is first; a stop signal ends it too. The time is up
  // to a retrace while a program polls, and up to a minute while it waits
  // for input, which then ends it. A screen that cannot wait for its input
  // sleeps the whole time, as the clock sleeps (in a browser, giving the
  // page its turn).
  virtual void WaitForInput(std::chrono::nanoseconds time) {
    SleepUntil(ClockNow() + time);
  }
  // The program changed the title while the screen is open. A screen
  // without a title bar ignores it.
  virtual void SetTitle(std::string_view) {}
  // Whether the screen shows that a recording is on; a screen without a
  // title has nowhere to show it.
  virtual void ShowRecording(bool) {}
  // A recording the person started and ended is written whole. A screen
  // whose files are out of the person's reach hands it over (the page
  // downloads it) and returns true; the window leaves it where it is.
  virtual bool HandOverRecording(const std::filesystem::path&) { return false; }
  // Whether a screen closed or lost left a thread of its own behind, stuck
  // in the window system and maybe holding what the process's ordinary end
  // (its libraries' finalisers) would wait for: the process must then end
  // at once.
  virtual bool LeftAThreadBehind() const { return false; }
};

// No screen and no real input: the frame lives only in memory.
std::unique_ptr<DisplayBackend> MakeHeadlessBackend();
// The real screen of the build: the SDL window (platform/window/), its
// frame enlarged initialScale times, or the page's canvas (platform/web/).
std::unique_ptr<DisplayBackend> MakeScreenBackend(uint16_t initialScale);

}  // namespace platform::detail
