// What a program costs while it waits with no input: it is started, left to
// settle, and its own processor time is taken over a fixed wall-clock
// interval; then it is stopped. Each run is a new process; the median of
// the runs is printed last.
//
//   idle_cpu RUNS SETTLE_SECONDS SECONDS -- PROGRAM [ARGUMENTS...]
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/idle_cpu 3 2 10 -- build/bin/EditQRB DIR
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "bench/system/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
  std::fprintf(stderr, "usage: idle_cpu RUNS SETTLE_SECONDS SECONDS -- PROGRAM [ARGUMENTS...]\n");
  return 2;
}

// The share of one core the program used over the interval, in percent;
// negative when it ended before the interval did.
double OneRun(const std::vector<char*>& command, double settle, double seconds) {
  const auto child = bench::StartChild(command);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  const auto cpuStart = bench::ChildCpuSeconds(child->Pid());
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto cpuEnd = bench::ChildCpuSeconds(child->Pid());
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  bench::StopChild(*child);
  if (!cpuStart || !cpuEnd) return -1;
  return 100.0 * (*cpuEnd - *cpuStart) / wall;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[4], "--") != 0) return Usage();
  const int runs = std::atoi(argv[1]);
  const double settle = std::atof(argv[2]);
  const double seconds = std::atof(argv[3]);
  if (runs <= 0 || settle < 0 || seconds <= 0) return Usage();
  const std::vector<char*> command(argv + 5, argv + argc);

  std::vector<double> percents;
  for (int run = 1; run <= runs; ++run) {
    const double percent = OneRun(command, settle, seconds);
    if (percent < 0) {
      std::fprintf(stderr, "idle_cpu: %s ended before the interval did\n", command[0]);
      return 1;
    }
    std::printf("run %d: %.2f %% of one core over %.1f s\n", run, percent, seconds);
    percents.push_back(percent);
  }
  std::printf("median %.2f %%\n", bench::Median(percents));
  return 0;
}
