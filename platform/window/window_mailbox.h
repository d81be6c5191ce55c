// What the program's thread and the window's own thread hand each other.
// The window draws and listens on a thread of its own, so a slow present
// never holds up the program's retraces: the program leaves its newest
// frame here and goes on, and takes the input the window gathered. Only
// the newest frame counts; one the window had no time to draw is skipped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/pc/keyboard.h"

namespace platform::detail {

// One piece of real input, as the window thread found it.
struct WindowInput {
  enum class Kind : uint8_t { Key, Pointer, Button, Close, ToggleRecording };
  Kind kind = Kind::Key;
  BiosKey key{0, 0};
  uint16_t column = 0;  // Pointer: the frame pixel
  uint16_t row = 0;
  uint16_t button = 0;  // Button: a mouse-driver button bit
  bool down = false;
};

// What the window thread has to do, taken in one go.
struct ScreenWork {
  bool frame = false;  // a new frame is in the buffer handed over
  uint64_t number = 0;  // which frame posted it is, counted from 1
  std::optional<std::string> title;
  bool stop = false;
};

// The window thread sleeps on the display's connection and on a wake-up
// descriptor of the mailbox's own, so the program's thread never calls
// SDL or Xlib: a display that dies is only ever met on the window thread.
class WindowMailbox {
 public:
  WindowMailbox();
  ~WindowMailbox();
  WindowMailbox(const WindowMailbox&) = delete;
  WindowMailbox& operator=(const WindowMailbox&) = delete;

  // Program side.
  // Until the window thread has opened the screen or failed to; true when
  // it opened. A screen lost meanwhile counts as failed, and so does
  // giveUp answering true (it is asked every few milliseconds: a stop
  // signal wakes no wait on a condition, and a display that stopped
  // answering holds the opening for good).
  bool WaitForOpen(bool (*giveUp)() = nullptr);
  // The newest frame, 320 x 200 pixels, replacing one not yet drawn.
  void PostFrame(const uint32_t* pixels);
  void PostTitle(std::string title);
  void PostStop();
  // Moves the input gathered since the last call to the end of out; true
  // when there was any.
  bool TakeInput(std::vector<WindowInput>& out);
  // Until the time has passed, input is waiting, the screen was lost or a
  // stop signal came.
  void WaitForInput(std::chrono::nanoseconds time);
  ScreenLoss Loss() const;
  // Until the window has drawn the last frame posted, or the screen was
  // lost.
  void WaitUntilDrawn();
  // After PostStop: until the window's thread has closed the screen and
  // SDL (true), or the screen was lost or the time passed (false): the
  // thread is then stuck for good, maybe holding the display's lock.
  bool WaitForClose(std::chrono::milliseconds patience);

  // Window side.
  void ReportOpen(bool opened);
  // Readable while something was posted; Drain empties it.
  int WakeDescriptor() const { return wake_; }
  void DrainWake();
  void PushInput(const WindowInput& input);
  // The frame, title and stop posted since the last call; a new frame is
  // swapped into pixels (which must hold 320 x 200).
  ScreenWork TakeWork(std::vector<uint32_t>& pixels);
  // The frame TakeWork gave is on the screen.
  void Drawn(uint64_t frame);
  // The screen is gone; wakes the program's waits. The first loss counts.
  void Lose(ScreenLoss why);
  // The screen and SDL are closed: the display is no longer touched.
  void ReportClosed();

 private:
  enum class Opening : uint8_t { Pending, Open, Failed };
  void Wake();

  mutable std::mutex lock_;
  std::condition_variable changed_;
  int wake_ = -1;
  int inputWake_ = -1;  // readable while input or a loss may wait for the program
  Opening opening_ = Opening::Pending;
  bool closed_ = false;
  std::vector<uint32_t> frame_;
  std::vector<uint32_t> spare_;  // the program's thread's own
  bool framePosted_ = false;
  uint64_t framesPosted_ = 0;
  uint64_t lastDrawn_ = 0;
  std::optional<std::string> title_;
  bool stop_ = false;
  std::vector<WindowInput> input_;
  ScreenLoss loss_ = ScreenLoss::None;
};

}  // namespace platform::detail
