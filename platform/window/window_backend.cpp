// The machine's side of the SDL window. The window itself lives on a thread
// of its own (window_screen.h); the program's thread only leaves frames and
// titles in the mailbox and takes the input, so it never waits for the
// window system, and a slow present costs the program no retrace.
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/stop_signal.h"
#include "platform/machine/backend.h"
#include "platform/window/window_mailbox.h"
#include "platform/window/window_screen.h"

namespace platform::detail {

namespace {

// What the title gains while F11's recording is on.
constexpr char kRecordingMark[] = " (recording)";
// How long a stopped window's thread may take to close the window and let
// go of the display. One that takes longer is stuck in the window system
// (a display that stopped answering) and is left behind.
constexpr std::chrono::milliseconds kClosePatience{500};

class WindowBackend final : public DisplayBackend {
 public:
  explicit WindowBackend(uint16_t initialScale) : initialScale_(initialScale) {}
  ~WindowBackend() override {
    if (ScreenOpen()) CloseScreen();
    LetGoOfTheThread();
  }

  bool OpenScreen(std::string_view title) override;
  void CloseScreen() override;
  bool ScreenOpen() const override { return open_; }
  void Present(const uint32_t* pixels) override;
  bool PollInput(InputSink& sink) override;
  void WaitForInput(std::chrono::nanoseconds time) override;
  void WaitForPresents() override {
    if (open_) mailbox_->WaitUntilDrawn();
  }
  void SetTitle(std::string_view title) override;
  void ShowRecording(bool on) override;
  bool LeftAThreadBehind() const override { return leftBehind_; }

 private:
  std::string ShownTitle() const { return recordingShown_ ? title_ + kRecordingMark : title_; }
  // Stops the window's thread and waits for it to close the screen. One
  // that lost its screen, or does not close it in time, sleeps for good,
  // holding the mailbox: both are left to the end of the process.
  void LetGoOfTheThread();

  uint16_t initialScale_;
  std::string title_;
  bool recordingShown_ = false;
  bool open_ = false;
  bool leftBehind_ = false;
  std::unique_ptr<WindowMailbox> mailbox_;
  std::thread screen_;
  std::vector<WindowInput> input_;
};

bool WindowBackend::OpenScreen(std::string_view title) {
  if (open_) return true;
  LetGoOfTheThread();
  title_ = std::string(title);
  recordingShown_ = false;
  mailbox_ = std::make_unique<WindowMailbox>();
  // Signals are for the program's thread, whose waits they end.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  screen_ = std::thread(RunWindowScreen, std::ref(*mailbox_), initialScale_, ShownTitle());
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // A stop while the display makes the window wait ends the wait.
  open_ = mailbox_->WaitForOpen(StopRequested);
  if (!open_) LetGoOfTheThread();
  return open_;
}

void WindowBackend::LetGoOfTheThread() {
  if (!screen_.joinable()) {
    mailbox_.reset();
    return;
  }
  mailbox_->PostStop();
  if (mailbox_->WaitForClose(kClosePatience)) {
    screen_.join();
    mailbox_.reset();
    return;
  }
  screen_.detach();
  (void)mailbox_.release();
  leftBehind_ = true;
}

// Counts as closed at once: the end of a run after a lost screen must not
// wait for the window's thread.
void WindowBackend::CloseScreen() {
  if (!open_) return;
  open_ = false;
  LetGoOfTheThread();
}

void WindowBackend::Present(const uint32_t* pixels) {
  if (open_) mailbox_->PostFrame(pixels);
}

void WindowBackend::SetTitle(std::string_view title) {
  title_ = std::string(title);
  if (open_) mailbox_->PostTitle(ShownTitle());
}

void WindowBackend::ShowRecording(bool on) {
  if (on == recordingShown_) return;
  recordingShown_ = on;
  if (open_) mailbox_->PostTitle(ShownTitle());
}

bool WindowBackend::PollInput(InputSink& sink) {
  if (!open_) return false;
  if (mailbox_->Loss() != ScreenLoss::None) {
    sink.ScreenLost(mailbox_->Loss());
    return true;
  }
  input_.clear();
  if (!mailbox_->TakeInput(input_)) return false;
  for (const WindowInput& input : input_) {
    switch (input.kind) {
      case WindowInput::Kind::Key: sink.KeyPressed(input.key); break;
      case WindowInput::Kind::Pointer: sink.PointerMoved(input.column, input.row); break;
      case WindowInput::Kind::Button: sink.ButtonChanged(input.button, input.down); break;
      case WindowInput::Kind::Close: sink.CloseRequested(); break;
      case WindowInput::Kind::ToggleRecording: sink.RecordingToggled(); break;
    }
  }
  return true;
}

// Ends as soon as the window's thread hands over input, or the screen is
// lost.
void WindowBackend::WaitForInput(std::chrono::nanoseconds time) {
  if (open_ && time.count() > 0) mailbox_->WaitForInput(time);
}

}  // namespace

std::unique_ptr<DisplayBackend> MakeScreenBackend(uint16_t initialScale) {
  return std::make_unique<WindowBackend>(initialScale);
}

}  // namespace platform::detail
