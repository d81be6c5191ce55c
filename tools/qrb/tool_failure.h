// A failure that ends a subcommand: one line for standard error and the exit
// code that goes with it. Thrown inside the tool, caught by the dispatcher.
#pragma once

#include <stdexcept>
#include <string>

namespace qrb {

enum ExitCode : int {
  kExitOk = 0,
  kExitProblemFound = 1,
  kExitBadInput = 2,
};

class ToolFailure : public std::runtime_error {
 public:
  explicit ToolFailure(const std::string& message, int exitCode = kExitBadInput)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

}  // namespace qrb
