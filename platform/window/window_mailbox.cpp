/*
 * Passes frames, titles and a stop one way, input and losses the other, between two threads, with
 * one mutex over the shared state. The window thread is woken through an eventfd after each post
 * and collects what is there with TakeWork. The program's thread waits on the condition variable
 * for opening, drawing and closing, and on a second eventfd for input. State changes under the
 * lock before the wake-up, so a woken thread finds it.
 */
#include "platform/window/window_mailbox.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <ctime>

#include <utility>

#include "platform/core/stop_signal.h"
#include "platform/pc/display.h"

namespace platform::detail {

namespace {

// A counter already above 0 wakes its sleeper all the same.
void Signal(int descriptor) {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(descriptor, &one, sizeof one);
}

void Drain(int descriptor) {
  // One read returns the whole count and resets it to 0, so three signals need one drain; at 0 the
  // non-blocking read fails at once instead of sleeping.
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(descriptor, &count, sizeof count);
}

}  // namespace

WindowMailbox::WindowMailbox()
    : wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      inputWake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WindowMailbox::~WindowMailbox() {
  if (wake_ >= 0) ::close(wake_);
  if (inputWake_ >= 0) ::close(inputWake_);
}

void WindowMailbox::Wake() { Signal(wake_); }

void WindowMailbox::DrainWake() { Drain(wake_); }

bool WindowMailbox::WaitForOpen(bool (*giveUp)()) {
  constexpr std::chrono::milliseconds kGiveUpAsked{20};
  std::unique_lock<std::mutex> hold(lock_);
  const auto settled = [this] { return opening_ != Opening::Pending || loss_ != ScreenLoss::None; };
  if (giveUp == nullptr) changed_.wait(hold, settled);
  // wait_for returns the predicate's value, so giveUp is asked only after 20 ms without a result.
  // After the untimed wait above the predicate already holds, and a null giveUp is not called.
  while (!changed_.wait_for(hold, kGiveUpAsked, settled)) {
    if (giveUp()) return false;
  }
  return opening_ == Opening::Open && loss_ == ScreenLoss::None;
}

void WindowMailbox::ReportOpen(bool opened) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    opening_ = opened ? Opening::Open : Opening::Failed;
  }
  changed_.notify_all();
}

// The copy is made outside the lock, into a buffer only the program's
// thread touches, so the window's thread never waits for it.
void WindowMailbox::PostFrame(const uint32_t* pixels) {
  spare_.assign(pixels, pixels + kFrameSize);
  {
    const std::lock_guard<std::mutex> hold(lock_);
    // Only the buffers change hands under the lock; spare_ gets the older one, whose memory the
    // next assign can reuse.
    std::swap(frame_, spare_);
    framePosted_ = true;
    ++framesPosted_;
  }
  Wake();
}

void WindowMailbox::PostTitle(std::string title) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    title_ = std::move(title);
  }
  Wake();
}

void WindowMailbox::PostStop() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  Wake();
}

bool WindowMailbox::TakeInput(std::vector<WindowInput>& out) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (input_.empty()) return false;
  out.insert(out.end(), input_.begin(), input_.end());
  input_.clear();
  return true;
}

// Sleeps in ppoll on the input's descriptor and the stop signal's, so that
// a signal ends the wait too, however long it is: input or a loss after the
// look under the lock leaves the one readable, a signal the other.
void WindowMailbox::WaitForInput(std::chrono::nanoseconds time) {
  using Monotonic = std::chrono::steady_clock;
  const Monotonic::time_point end = Monotonic::now() + time;
  for (;;) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (!input_.empty() || loss_ != ScreenLoss::None) return;
    }
    if (StopRequested()) return;
    const std::chrono::nanoseconds left = end - Monotonic::now();
    if (left.count() <= 0) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    // timespec wants its nanoseconds below one second: 1.5 s left becomes 1 s and 500,000,000 ns.
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>((left - seconds).count())};
    pollfd sleepers[] = {{inputWake_, POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
    ::ppoll(sleepers, sleepers[1].fd >= 0 ? 2 : 1, &timeout, nullptr);
    // Drained before the loop looks at input_ again: input pushed before the drain is found under
    // the lock, and input pushed after it makes the descriptor readable anew. A count left by
    // input already taken costs one extra turn.
    Drain(inputWake_);
  }
}

ScreenLoss WindowMailbox::Loss() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return loss_;
}

void WindowMailbox::PushInput(const WindowInput& input) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    input_.push_back(input);
  }
  Signal(inputWake_);
}

ScreenWork WindowMailbox::TakeWork(std::vector<uint32_t>& pixels) {
  const std::lock_guard<std::mutex> hold(lock_);
  ScreenWork work;
  if (framePosted_) {
    pixels.resize(kFrameSize);
    std::swap(pixels, frame_);
    framePosted_ = false;
    work.frame = true;
    // Frames 4 and 5 posted before this call give number 5; Drawn(5) then matches framesPosted_
    // and ends WaitUntilDrawn, though 4 was skipped.
    work.number = framesPosted_;
  }
  work.title = std::exchange(title_, std::nullopt);
  // Stays set, unlike the frame and title: later calls report the stop again.
  work.stop = stop_;
  return work;
}

void WindowMailbox::Drawn(uint64_t frame) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    lastDrawn_ = frame;
  }
  changed_.notify_all();
}

void WindowMailbox::WaitUntilDrawn() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return lastDrawn_ == framesPosted_ || loss_ != ScreenLoss::None; });
}

bool WindowMailbox::WaitForClose(std::chrono::milliseconds patience) {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait_for(hold, patience, [this] { return closed_ || loss_ != ScreenLoss::None; });
  return closed_;
}

void WindowMailbox::ReportClosed() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
  }
  changed_.notify_all();
}

void WindowMailbox::Lose(ScreenLoss why) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    if (loss_ == ScreenLoss::None) loss_ = why;
  }
  changed_.notify_all();
  // A loss must end both kinds of wait: those on the condition variable and the ppoll in
  // WaitForInput.
  Signal(inputWake_);
}

}  // namespace platform::detail
