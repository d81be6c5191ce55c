// What the viewer costs while its title screen waits for a key, in a
// window: the title screen shown again and again, each time with its whole
// wait of 241 retraces, and the process's own processor time taken over
// those waits. The median of the runs is printed last.
//
//   title_wait_idle RUNS WAITS
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/title_wait_idle 3 3
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/system/child_process.h"
#include "graphics/frame.h"
#include "platform/machine/machine.h"
#include "viewer/title_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Retraces to let the new window settle before the first run.
constexpr int kSettleRetraces = 70;

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  const int waits = argc > 2 ? std::atoi(argv[2]) : 3;
  if (runs <= 0 || waits <= 0) {
    std::fprintf(stderr, "usage: title_wait_idle [RUNS [WAITS]]\n");
    return 2;
  }
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Window;
  platform::StartMachine(settings, {}, "Kaboomer");
  graphics::SetGraphicsMode();
  for (int i = 0; i < kSettleRetraces; ++i) graphics::WaitRetrace();

  std::vector<double> percents;
  for (int run = 1; run <= runs; ++run) {
    const double cpuStart = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    for (int wait = 0; wait < waits; ++wait) viewer::ShowCreditsScreen();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double percent = 100.0 * (ProcessCpuSeconds() - cpuStart) / wall;
    std::printf("run %d: %.2f %% of one core over %.1f s\n", run, percent, wall);
    percents.push_back(percent);
  }
  graphics::SetTextMode();
  std::printf("median %.2f %%\n", bench::Median(percents));
  return 0;
}
