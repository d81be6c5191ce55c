#include "kaboomer_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "fixture_file.h"
#include "tests/support/program_for_everyone.h"
#include "tests/support/program_paths.h"

namespace viewer_test {

namespace {

// The user and group "nobody" run the unprivileged cases.
constexpr uid_t kUnprivilegedId = 65534;

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void StartChild(const KaboomerRun& run, std::string program,
                             const std::filesystem::path& scriptPath,
                             const std::filesystem::path& dumpPath, int outFd, int errFd) {
  dup2(outFd, STDOUT_FILENO);
  dup2(errFd, STDERR_FILENO);
  if (!run.directory.empty() && chdir(run.directory.c_str()) != 0) {
    _exit(126);
  }
  // The program meets the signals as a shell would start it.
  signal(SIGXFSZ, SIG_DFL);
  setenv("QRB_DISPLAY", "headless", 1);
  unsetenv("QRB_INPUT");
  unsetenv("QRB_DUMP");
  unsetenv("QRB_MAX_FRAMES");
  unsetenv("QRB_MOUSE");
  if (!run.script.empty()) {
    setenv("QRB_INPUT", scriptPath.c_str(), 1);
  }
  if (run.dump) {
    setenv("QRB_DUMP", dumpPath.c_str(), 1);
  }
  if (run.maxFrames != 0) {
    setenv("QRB_MAX_FRAMES", std::to_string(run.maxFrames).c_str(), 1);
  }
  if (run.unprivileged && geteuid() == 0 &&
      (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)) {
    _exit(126);
  }
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> arguments = run.arguments;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

KaboomerResult RunProgram(const KaboomerRun& run) {
  static int runNumber = 0;
  const std::filesystem::path scratch = MakeTestDirectory("run" + std::to_string(++runNumber));
  // An unprivileged child must be able to reach its script and its output.
  std::filesystem::permissions(scratch, std::filesystem::perms::all);
  const std::filesystem::path scriptPath = scratch / "input.script";
  const std::filesystem::path outPath = scratch / "stdout";
  const std::filesystem::path errPath = scratch / "stderr";
  const std::filesystem::path dumpPath = scratch / "last.dump";
  std::ofstream(scriptPath) << run.script;

  const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  KaboomerResult result;
  const std::string program =
      run.unprivileged ? test_support::ProgramForEveryone(QRB_KABOOMER_PATH) : QRB_KABOOMER_PATH;
  const pid_t child = fork();
  if (child == 0) {
    StartChild(run, program, scriptPath, dumpPath, outFd, errFd);
  }
  close(outFd);
  close(errFd);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  result.output = Slurp(outPath);
  result.errors = Slurp(errPath);
  if (run.dump) {
    result.dumpFile = dumpPath;
  }
  return result;
}

}  // namespace viewer_test
