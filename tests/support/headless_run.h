// Runs a built program headless as its own process, with its outputs, its
// script and its last frame in a folder of their own (not the working
// folder), and gathers how it ended and what it wrote.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct HeadlessRun {
  std::string program{};                 // the executable
  std::vector<std::string> arguments{};  // after the program's name
  std::string script{};                  // the input script; none when empty
  std::filesystem::path scriptFile{};    // QRB_INPUT names this file instead, when not empty
  std::filesystem::path directory{};     // working folder; the test's own when empty
  uint32_t maxFrames = 0;                // QRB_MAX_FRAMES; the machine's default when 0
  bool unprivileged = false;             // as the user nobody, also when the tests run as root
  bool hangUpIgnored = false;            // started with SIGHUP ignored, as nohup starts it
  uint64_t fileSizeLimit = 0;            // RLIMIT_FSIZE in bytes; none when 0
  uint32_t timeoutSeconds = 0;           // killed and failed after that long; no bound when 0
  bool dump = true;                      // QRB_DUMP: the last frame is kept
  bool mouse = true;                     // QRB_MOUSE=none when false
  std::string recovery = "off";          // QRB_RECOVERY; unset when empty
  // A file put in the working folder before the run and read back after
  // it, e.g. "Resource.qrb"; none when the name is empty.
  std::string fileName{};
  std::optional<std::vector<uint8_t>> fileBytes{};  // written first, when given
  // Variables set for the run after the ones above; an empty value unsets
  // the variable.
  std::vector<std::pair<std::string, std::string>> environment{};
  // Called with the running child's process id before the wait begins.
  std::function<void(pid_t)> whileRunning{};
};

struct HeadlessResult {
  int exitCode = -1;     // 128 + the signal for a program that was killed
  std::string output{};  // standard output, byte for byte
  std::string errors{};  // standard error: the harness's lines and sanitizer reports
  std::optional<std::vector<uint8_t>> lastFrame{};  // the dump written at the end, if any
  std::optional<std::vector<uint8_t>> file{};       // the named file after the run, if there
};

HeadlessResult RunHeadless(const HeadlessRun& run);

}  // namespace test_support
