/*
 * Runs commands for the install tests: RunCommand sends a child's two output streams to files in a
 * scratch directory, waits for it, then reads them back, and the other two functions only choose
 * its arguments.
 */
#include "installed_tree.h"

#include <stdexcept>

#include "tests/support/child_process.h"

namespace install_test {

Outcome RunCommand(const Command& command) {
  const ScratchDirectory capture;
  test_support::Launch launch;
  launch.arguments = command.arguments;
  launch.cleanEnvironment = false;
  for (const auto& [name, value] : command.setting) launch.environment.emplace_back(name, value);
  launch.directory = command.directory;
  launch.output = capture.Path("stdout");
  launch.errors = capture.Path("stderr");
  test_support::ChildProcess child(launch);
  if (child.Pid() <= 0) throw std::runtime_error("fork failed");
  Outcome outcome;
  outcome.exitCode = child.Wait();
  outcome.output = ReadText(capture.Path("stdout"));
  outcome.errors = ReadText(capture.Path("stderr"));
  return outcome;
}

bool OnPath(const std::string& program) {
  // command is built into the shell, hence sh. The name arrives as $0, so the shell does not parse
  // it as code.
  return RunCommand({{"sh", "-c", "command -v \"$0\" >/dev/null", program}, {}, {}}).exitCode == 0;
}

Outcome InstallInto(const std::filesystem::path& prefix) {
  return RunCommand({{QRB_CMAKE, "--install", QRB_BUILD_DIR, "--prefix", prefix.string()}, {}, {}});
}

}  // namespace install_test
