// A window on a host of the test's own: the real clock reads a time that
// moves only when the machine sleeps, and the screen's wait for input ends
// when the test's input is due, so whole waits run in no real time and every
// sleep of the host is counted.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/background_work.h"
#include "platform/core/machine_clock.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_state.h"
#include "platform/pc/display.h"

namespace test_support {

// The host's time in nanoseconds, and how often it slept: the clock's
// sleeps and the screen's waits for input.
struct SleepingHost {
  static inline int64_t now = 0;
  static inline int sleeps = 0;
  static std::chrono::steady_clock::time_point Now() {
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(now));
  }
  static void SleepUntil(std::chrono::steady_clock::time_point when) {
    Slept();
    now = std::max<int64_t>(now, when.time_since_epoch().count());
  }
  // The work beside the program ends before the host's time moves on, so
  // a run is the same every time however long the work takes.
  static void Slept() {
    ++sleeps;
    platform::FinishBackgroundWork();
  }
};

// Input the screen hands over at its first poll once the host's time has
// reached `at`.
struct TimedInput {
  int64_t at = 0;
  std::function<void(platform::detail::InputSink&)> give;
};

class SleepingScreen final : public platform::detail::DisplayBackend {
 public:
  // Every title the program set while the screen showed, with its retrace.
  static inline std::vector<std::pair<uint32_t, std::string>> titles;

  explicit SleepingScreen(std::deque<TimedInput>& input) : input_(input) {}
  bool OpenScreen(std::string_view) override { return open_ = true; }
  void CloseScreen() override { open_ = false; }
  bool ScreenOpen() const override { return open_; }
  void Present(const uint32_t*) override {}
  void SetTitle(std::string_view title) override {
    titles.push_back({platform::RetraceCount(), std::string(title)});
  }
  bool PollInput(platform::detail::InputSink& sink) override {
    bool any = false;
    while (!input_.empty() && input_.front().at <= SleepingHost::now) {
      input_.front().give(sink);
      input_.pop_front();
      any = true;
    }
    return any;
  }
  // Ends when the time is up or when the next input is due.
  void WaitForInput(std::chrono::nanoseconds time) override {
    SleepingHost::Slept();
    const int64_t end = SleepingHost::now + time.count();
    const int64_t due = input_.empty() ? end : std::max(input_.front().at, SleepingHost::now);
    SleepingHost::now = std::min(end, due);
  }

 private:
  std::deque<TimedInput>& input_;
  bool open_ = false;
};

// The host's time when the machine's clock starts.
inline constexpr int64_t kSleepingHostStart = 1000000000;

// The host's time at which retrace n has begun, plus a share of a retrace,
// while the clock has not been held up.
inline int64_t HostTimeInRetrace(uint32_t n, double share = 0) {
  const int64_t start = static_cast<int64_t>((uint64_t{n} * 100000000 + 6) / 7);
  return kSleepingHostStart + start + static_cast<int64_t>(share * 1e9 / 70);
}

// A machine with a window (settings as given, the display made Window) on
// the sleeping host, its screen open in graphics mode at retrace 0.
inline void StartSleepingWindow(std::deque<TimedInput>& input,
                                platform::MachineSettings settings = {},
                                const std::vector<std::string>& arguments = {}) {
  settings.display = platform::DisplayKind::Window;
  platform::StartMachine(settings, arguments, "sleeping_screen");
  SleepingScreen::titles.clear();
  SleepingHost::now = kSleepingHostStart;
  SleepingHost::sleeps = 0;
  platform::detail::ResetClock(platform::detail::ClockKind::Real,
                               {SleepingHost::Now, SleepingHost::SleepUntil});
  platform::detail::UseBackend(std::make_unique<SleepingScreen>(input));
  platform::SetVideoMode(platform::VideoMode::Graphics);
}

}  // namespace test_support
