// A program the end-to-end tests start and are sure to end: it runs in a
// process group of its own, dies with the test process if that is killed,
// and is stopped (with everything it started) when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Launch {
  std::vector<std::string> arguments;  // the program first, found on PATH
  // Variables set (a value) or removed (none) on top of the test's own.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  std::filesystem::path directory;  // the working directory; the test's when empty
  std::filesystem::path output;     // standard output goes here; nowhere when empty
  std::filesystem::path errors;     // standard error likewise
  int inheritedDescriptor = -1;     // a descriptor the program keeps open
};

class ChildProcess {
 public:
  explicit ChildProcess(const Launch& launch);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit code once the program has ended within the time, 128 + the
  // signal if one ended it; none while it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  // SIGTERM to the whole group, SIGKILL a while later; then reaped.
  void Stop();

 private:
  // Reaps the program if it has ended, after killing what is left of its
  // group (the group id stays reserved until the leader is reaped).
  bool Reap(bool block);

  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

// The full path of a program on PATH; empty when there is none.
std::filesystem::path FindOnPath(const std::string& name);

}  // namespace e2e
