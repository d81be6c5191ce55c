// The command line as the machine hands it to the run-time; the machine's
// reset empties it.
#pragma once

#include <string>
#include <vector>

namespace platform::detail {

struct CommandLine {
  std::string programPath;             // argument 0
  std::vector<std::string> arguments;  // 1 onwards
};

inline CommandLine commandLine;

}  // namespace platform::detail
