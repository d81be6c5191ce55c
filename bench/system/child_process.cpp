/*
 * Starts a child process, samples its processor time while it runs, and gathers its exit code,
 * time and peak memory once it has ended. Waiting and stopping both build their result in EndOf,
 * after the child's end. Median then condenses the figures of several runs.
 */
#include "bench/system/child_process.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace bench {

namespace {

constexpr auto kStopGrace = std::chrono::seconds(5);

ChildEnd EndOf(test_support::ChildProcess& child, int exitCode) {
  return {exitCode, child.Used().cpuSeconds, child.Used().peakKiB};
}

}  // namespace

std::unique_ptr<test_support::ChildProcess> StartChild(const std::vector<char*>& argv) {
  test_support::Launch launch;
  for (const char* word : argv) {
    // A null ends the list, so an argv copied with its terminator works too.
    if (word == nullptr) break;
    launch.arguments.emplace_back(word);
  }
  launch.cleanEnvironment = false;
  launch.keepStreams = true;
  auto child = std::make_unique<test_support::ChildProcess>(launch);
  if (child->Pid() <= 0) {
    std::fprintf(stderr, "cannot start %s\n", launch.arguments.front().c_str());
    std::exit(1);
  }
  return child;
}

std::optional<double> ChildCpuSeconds(pid_t child) {
  clockid_t clock;
  timespec now{};
  // The first call fills in the clock that the second reads, so their order matters.
  if (clock_getcpuclockid(child, &clock) != 0 || clock_gettime(clock, &now) != 0) {
    return std::nullopt;
  }
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

ChildEnd WaitForChild(test_support::ChildProcess& child) { return EndOf(child, child.Wait()); }

ChildEnd StopChild(test_support::ChildProcess& child) {
  ::kill(child.Pid(), SIGTERM);
  // An empty result means the grace ran out; SIGKILL cannot be caught, so the wait after it needs
  // no limit.
  if (const std::optional<int> code = child.WaitForExit(kStopGrace)) return EndOf(child, *code);
  ::kill(child.Pid(), SIGKILL);
  return WaitForChild(child);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  // The values 4, 1, 3, 2 give (2 + 3) / 2 = 2.5.
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
