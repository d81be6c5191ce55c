// Runs the built Kaboomer as its own process, headless, with an input script,
// and gathers what it wrote and how it ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace viewer_test {

struct KaboomerRun {
  std::vector<std::string> arguments{};
  std::string script{};               // the input script's text; none when empty
  bool dump = false;                  // asks for the last frame (QRB_DUMP)
  std::filesystem::path directory{};  // the working directory; the test's own when empty
  uint32_t maxFrames = 0;             // QRB_MAX_FRAMES; the machine's default when 0
  bool unprivileged = false;          // as an ordinary user, also when the tests run as root
};

struct KaboomerResult {
  int exitCode = -1;
  std::string output;  // standard output, byte for byte
  std::string errors;  // standard error
  std::optional<std::vector<uint8_t>> lastFrame;  // the last frame, when asked for and written
};

KaboomerResult RunProgram(const KaboomerRun& run);

}  // namespace viewer_test
