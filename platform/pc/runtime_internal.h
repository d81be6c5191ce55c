// The command line as the machine hands it to the run-time, and its reset.
#pragma once

#include <string>
#include <vector>

namespace platform::detail {

struct CommandLine {
  std::string programPath;             // argument 0
  std::vector<std::string> arguments;  // 1 onwards
};

inline CommandLine commandLine;

// No program path and no arguments; the machine's reset calls it.
void ResetCommandLine();

}  // namespace platform::detail
