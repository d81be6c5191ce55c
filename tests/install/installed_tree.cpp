#include "installed_tree.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace install_test {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Outcome RunCommand(const Command& command) {
  const ScratchDirectory capture;
  const std::filesystem::path outPath = capture.Root() / "stdout";
  const std::filesystem::path errPath = capture.Root() / "stderr";
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (!command.directory.empty() && chdir(command.directory.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : command.setting) setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> arguments = command.arguments;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.output = ReadFile(outPath);
  outcome.errors = ReadFile(errPath);
  return outcome;
}

bool OnPath(const std::string& program) {
  return RunCommand({{"sh", "-c", "command -v \"$0\" >/dev/null", program}, {}, {}}).exitCode == 0;
}

Outcome InstallInto(const std::filesystem::path& prefix) {
  return RunCommand({{QRB_CMAKE, "--install", QRB_BUILD_DIR, "--prefix", prefix.string()}, {}, {}});
}

}  // namespace install_test
