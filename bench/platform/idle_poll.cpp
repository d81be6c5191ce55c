// How much of a processor a program costs while it only polls the keyboard
// in a window: once a retrace's worth of polls has found nothing, the
// machine sleeps until the next retrace or real input. Prints the process's
// CPU time over the wall-clock time it ran.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/idle_poll [SECONDS]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/machine/machine.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: idle_poll [SECONDS]\n");
    return 2;
  }
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Window;
  platform::StartMachine(settings, {}, "idle_poll");
  platform::SetVideoMode(platform::VideoMode::Graphics);

  using Clock = std::chrono::steady_clock;
  const double cpuStart = CpuSeconds();
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + std::chrono::seconds(seconds);
  uint64_t polls = 0;
  while (Clock::now() < end) {
    platform::BiosKeyWaiting();
    ++polls;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuStart;
  const uint32_t retraces = platform::RetraceCount();
  platform::SetVideoMode(platform::VideoMode::Text);

  std::printf("idle_poll: %.2f s wall, %.3f s CPU (%.1f%% of one core), %llu polls, %u retraces\n",
              wall, cpu, 100.0 * cpu / wall, static_cast<unsigned long long>(polls), retraces);
  return 0;
}
