#include "bench/system/child_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace bench {

namespace {

constexpr int kExecFailed = 127;
constexpr auto kStopGrace = std::chrono::seconds(5);

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

ChildEnd EndOf(int status, const rusage& usage) {
  ChildEnd end{};
  end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  end.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  end.peakKiB = static_cast<uint64_t>(usage.ru_maxrss);
  return end;
}

}  // namespace

pid_t StartChild(const std::vector<char*>& argv) {
  std::vector<char*> terminated(argv);
  terminated.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
    std::exit(1);
  }
  if (child == 0) {
    execvp(terminated[0], terminated.data());
    std::fprintf(stderr, "cannot run %s: %s\n", terminated[0], std::strerror(errno));
    _exit(kExecFailed);
  }
  return child;
}

std::optional<double> ChildCpuSeconds(pid_t child) {
  clockid_t clock;
  timespec now{};
  if (clock_getcpuclockid(child, &clock) != 0 || clock_gettime(clock, &now) != 0) {
    return std::nullopt;
  }
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

ChildEnd WaitForChild(pid_t child) {
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  return EndOf(status, usage);
}

ChildEnd StopChild(pid_t child) {
  kill(child, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
  int status = 0;
  rusage usage{};
  while (std::chrono::steady_clock::now() < deadline) {
    if (wait4(child, &status, WNOHANG, &usage) == child) return EndOf(status, usage);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  return WaitForChild(child);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
