// A program started as a child process for a measurement, and what the
// kernel counts for it: its processor time while it runs, and its
// processor time and peak memory once it has ended.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/child_process.h"

namespace bench {

// Starts argv[0] (looked up on PATH) with the arguments up to the first
// null or the end, this process's environment and its standard streams.
// Exits with a message when the fork fails.
std::unique_ptr<test_support::ChildProcess> StartChild(const std::vector<char*>& argv);

// Processor time, user and system, that a running child has used so far.
std::optional<double> ChildCpuSeconds(pid_t child);

struct ChildEnd {
  int exitCode;       // the exit code, or 128 + the signal that ended it
  double cpuSeconds;  // user and system time
  uint64_t peakKiB;   // largest resident set
};

// Waits for the child to end.
ChildEnd WaitForChild(test_support::ChildProcess& child);

// Asks the child to stop (SIGTERM), kills it if it has not ended after a
// few seconds, and waits for it.
ChildEnd StopChild(test_support::ChildProcess& child);

// The median of the values; 0 for none.
double Median(std::vector<double> values);

}  // namespace bench
