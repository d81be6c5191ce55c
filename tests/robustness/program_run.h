// Runs a built program as its own process, headless, in a directory made for
// the run, and gathers how it ended and what it wrote.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/scratch_directory.h"

namespace robustness {

// A scratch directory anyone may enter, so that a run as an ordinary user
// reaches its files.
class ScratchDirectory : public test_support::ScratchDirectory {
 public:
  ScratchDirectory() { std::filesystem::permissions(Root(), std::filesystem::perms::all); }
};

struct ProgramRun {
  std::string program;                 // the executable
  std::vector<std::string> arguments;  // after the program's name
  std::string script;                  // the input script; none when empty
  std::filesystem::path scriptFile;    // QRB_INPUT names this file instead, when not empty
  std::filesystem::path directory;     // working directory
  uint32_t maxFrames = 0;              // QRB_MAX_FRAMES; the machine's default when 0
  bool unprivileged = false;           // as the user nobody, also when the tests run as root
  bool hangUpIgnored = false;          // started with SIGHUP ignored, as nohup starts it
  uint64_t fileSizeLimit = 0;          // RLIMIT_FSIZE in bytes; none when 0
  uint32_t timeoutSeconds = 0;         // killed and failed after that long; no bound when 0
  // Variables set for the run after the ones above (QRB_DUMP, QRB_RECOVERY
  // among them); an empty value unsets the variable.
  std::vector<std::pair<std::string, std::string>> environment;
  // Called with the running child's process id before the wait begins.
  std::function<void(pid_t)> whileRunning;
};

struct ProgramResult {
  int exitCode = -1;    // 128 + the signal for a program that was killed
  std::string output;   // standard output, byte for byte
  std::string errors;   // standard error: the harness's lines and sanitizer reports
  std::optional<std::vector<uint8_t>> lastFrame;  // the dump written at the end, if any
};

// The script, the outputs and the dump go to a directory of their own, not
// to the working directory.
ProgramResult RunProgram(const ProgramRun& run);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace robustness
