// A program a test (or a benchmark) starts and is sure to end: it runs in a
// process group of its own, dies with the starting process if that is
// killed, meets the signals as a shell would start it, and is stopped (with
// everything it started) when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct Launch {
  std::vector<std::string> arguments{};  // the program first; a bare name is found on PATH
  // Every QRB_ variable of the starting process is dropped unless this is
  // false, so that no setting of the one who runs the tests reaches the run.
  bool cleanEnvironment = true;
  // Variables set (a value) or removed (none) after that.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment{};
  std::filesystem::path directory{};  // the working folder; the starter's when empty
  std::filesystem::path input{};      // standard input comes from here; /dev/null when empty
  std::filesystem::path output{};     // standard output goes here; nowhere when empty
  std::filesystem::path errors{};     // standard error likewise
  // Descriptors standard output and error go to instead of those files.
  int outputDescriptor = -1;
  int errorsDescriptor = -1;
  bool keepStreams = false;  // standard input, output and error stay the starter's
  int inheritedDescriptor = -1;  // a descriptor the program keeps open
  uint64_t fileSizeLimit = 0;    // RLIMIT_FSIZE in bytes; none when 0
  bool unprivileged = false;     // as the user nobody when the starter is root
  bool hangUpIgnored = false;    // started with SIGHUP ignored, as nohup starts it
};

// What the kernel counted for an ended program.
struct Usage {
  double cpuSeconds = 0;  // user and system time
  uint64_t peakKiB = 0;   // largest resident size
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
  // Waits as long as it takes.
  int Wait();
  bool Running();
  // SIGTERM to the whole group, SIGKILL a while later; then reaped.
  void Stop();
  // -1 when the program could not be started at all.
  pid_t Pid() const { return pid_; }
  // Counted at the end; zero while the program runs.
  const Usage& Used() const { return usage_; }

 private:
  // Reaps the program if it has ended, after killing what is left of its
  // group (the group id stays reserved until the leader is reaped).
  bool Reap(bool block);

  pid_t pid_ = -1;
  std::optional<int> exitCode_{};
  Usage usage_;
};

// The full path of a program on PATH; empty when there is none.
std::filesystem::path FindOnPath(const std::string& name);

}  // namespace test_support
