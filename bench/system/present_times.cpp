// What a present costs at scale 4 in a window, frame by frame: what the
// program's thread pays for handing the frame over, and the whole present
// until the frame is on the screen. Run under a display:
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bin/present_times 600
//
// The last line holds, in milliseconds: the program's median and 99th
// percentile, then the whole present's median and 99th percentile. It
// builds against a machine whose presents are drawn on the program's own
// thread as well (there both figures are the same work).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_state.h"
#include "platform/pc/display.h"
#include "platform/recording/frame_output.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Backend>
void WaitForTheScreen(Backend& backend) {
  if constexpr (requires { backend.WaitForPresents(); }) backend.WaitForPresents();
}

double Milliseconds(Clock::duration time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

// The median and the 99th percentile.
std::pair<double, double> Spread(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const size_t n = times.size();
  return {times[n / 2], times[std::min(n - 1, n * 99 / 100)]};
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  if (frames < 10) {
    std::fprintf(stderr, "usage: present_times FRAMES (10 or more)\n");
    return 2;
  }
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Window;
  settings.windowScale = 4;
  platform::StartMachine(settings, {}, "present times");
  platform::SetVideoMode(platform::VideoMode::Graphics);
  platform::detail::DisplayBackend* backend = platform::detail::Machine().backend.get();
  if (backend == nullptr || !backend->ScreenOpen()) {
    std::fprintf(stderr, "present_times: no window could be opened\n");
    return 1;
  }
  uint8_t* frame = platform::VideoSegment();
  for (uint32_t i = 0; i < platform::kFrameSize; ++i) {
    frame[i] = static_cast<uint8_t>(i / platform::kFrameWidth + i % platform::kFrameWidth);
  }
  std::vector<uint32_t> pixels(platform::kFrameSize);
  std::vector<double> handed;
  std::vector<double> shown;
  for (int n = 0; n < frames; ++n) {
    ++frame[platform::kFrameSize - 1];
    platform::detail::ComposeVisibleFrame(pixels.data());
    const Clock::time_point start = Clock::now();
    backend->Present(pixels.data());
    const Clock::time_point back = Clock::now();
    WaitForTheScreen(*backend);
    const Clock::time_point end = Clock::now();
    handed.push_back(Milliseconds(back - start));
    shown.push_back(Milliseconds(end - start));
  }
  platform::SetVideoMode(platform::VideoMode::Text);
  const auto [handedMedian, handedP99] = Spread(handed);
  const auto [shownMedian, shownP99] = Spread(shown);
  std::printf("program median, p99; whole present median, p99 (ms)\n");
  std::printf("%.4f %.4f %.4f %.4f\n", handedMedian, handedP99, shownMedian, shownP99);
  return 0;
}
