// A scratch install of this build, and running what it installed as
// processes of their own.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/scratch_directory.h"

namespace install_test {

using test_support::ReadText;
using test_support::ScratchDirectory;

struct Outcome {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  std::string output;
  std::string errors;
};

struct Command {
  std::vector<std::string> arguments;          // the program first
  std::map<std::string, std::string> setting;  // environment variables to set
  std::filesystem::path directory;             // working directory; unchanged when empty
};

// Runs the command without a shell and waits for it. The program is looked
// up on the PATH when it has no slash.
Outcome RunCommand(const Command& command);

// Whether a program of that name is on the PATH.
bool OnPath(const std::string& program);

// `cmake --install` of this build into the prefix; the outcome of cmake.
Outcome InstallInto(const std::filesystem::path& prefix);

}  // namespace install_test
