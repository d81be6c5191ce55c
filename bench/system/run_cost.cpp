// What one whole run of a program costs: its wall time from start to end,
// its processor time and its peak memory. Each run is a new process; the
// medians of the runs are printed last. A run that does not end with exit
// code 0 is a failure.
//
//   run_cost RUNS -- PROGRAM [ARGUMENTS...]
//   QRB_DISPLAY=headless QRB_INPUT=quit.txt build/bin/run_cost 5 -- build/bin/EditQRB DIR
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/system/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

int Usage() {
  std::fprintf(stderr, "usage: run_cost RUNS -- PROGRAM [ARGUMENTS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) return Usage();
  const int runs = std::atoi(argv[1]);
  if (runs <= 0) return Usage();
  const std::vector<char*> command(argv + 3, argv + argc);

  std::vector<double> wallMs;
  std::vector<double> cpuMs;
  std::vector<double> peakKiB;
  for (int run = 1; run <= runs; ++run) {
    const Clock::time_point start = Clock::now();
    const bench::ChildEnd end = bench::WaitForChild(*bench::StartChild(command));
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (end.exitCode != 0) {
      std::fprintf(stderr, "run_cost: %s ended with exit code %d\n", command[0], end.exitCode);
      return 1;
    }
    std::printf("run %d: %.2f ms wall, %.2f ms processor, %llu KiB peak\n", run, wall,
                end.cpuSeconds * 1000, static_cast<unsigned long long>(end.peakKiB));
    wallMs.push_back(wall);
    cpuMs.push_back(end.cpuSeconds * 1000);
    peakKiB.push_back(static_cast<double>(end.peakKiB));
  }
  std::printf("median %.2f ms wall %.2f ms processor %.0f KiB peak\n", bench::Median(wallMs),
              bench::Median(cpuMs), bench::Median(peakKiB));
  return 0;
}
