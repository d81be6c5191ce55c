/*
 * Runs a program in a forked child and gathers its exit code, its two output streams and its last
 * frame. RunProgram puts the script into a scratch directory; StartChild, in the child, points the
 * streams there, prepares signals, limits and environment, and calls execv. WaitFor reaps the
 * child in the parent, and only then are the captured files read, so they hold all the child
 * wrote.
 */
#include "tests/robustness/program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/support/program_for_everyone.h"

namespace robustness {

namespace fs = std::filesystem;

namespace {

// The user and group nobody.
constexpr uid_t kUnprivilegedId = 65534;

// Leaves through _exit, so the forked copy of the test process runs no exit handlers and flushes
// no inherited buffers. Code 126 means the preparation failed, 127 that execv did.
[[noreturn]] void StartChild(const ProgramRun& run, const std::string& program,
                             const fs::path& scratch) {
  const int out = open((scratch / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  const int err = open((scratch / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
  if (chdir(run.directory.c_str()) != 0) _exit(126);
  // The program meets the signals as a shell would start it.
  signal(SIGXFSZ, SIG_DFL);
  // An ignored signal stays ignored across execv, so both choices are set explicitly rather than
  // inherited.
  signal(SIGHUP, run.hangUpIgnored ? SIG_IGN : SIG_DFL);
  // Zero means no limit. Otherwise it also covers the captured streams and the dump, since it
  // holds for each file the process writes.
  if (run.fileSizeLimit != 0) {
    const rlimit limit{run.fileSizeLimit, run.fileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  setenv("QRB_DISPLAY", "headless", 1);
  setenv("QRB_DUMP", (scratch / "last.dump").c_str(), 1);
  // Clears what the tester's own shell may have set.
  unsetenv("QRB_MOUSE");
  unsetenv("QRB_INPUT");
  unsetenv("QRB_MAX_FRAMES");
  setenv("QRB_RECOVERY", "off", 1);
  if (!run.script.empty()) setenv("QRB_INPUT", (scratch / "input.script").c_str(), 1);
  if (!run.scriptFile.empty()) setenv("QRB_INPUT", run.scriptFile.c_str(), 1);
  if (run.maxFrames != 0) setenv("QRB_MAX_FRAMES", std::to_string(run.maxFrames).c_str(), 1);
  // Applied last so that a run can override the defaults above; an empty value removes the
  // variable.
  for (const auto& [name, value] : run.environment) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  // The group must change first: after setuid the process no longer has the right to change it.
  if (run.unprivileged && geteuid() == 0 &&
      (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0)) {
    _exit(126);
  }
  std::vector<std::string> text = {program};
  text.insert(text.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of text, which must stay unchanged until execv.
  for (std::string& argument : text) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Waits for the child's end, at most the given time when it is not 0;
// a child still running then is killed and the run fails.
bool WaitFor(pid_t child, uint32_t timeoutSeconds, int& status) {
  if (timeoutSeconds == 0) return waitpid(child, &status, 0) == child;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child) return true;
    if (ended < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The killed child is still reaped, and true lets the caller report its status: SIGKILL is 9, so
  // the exit code becomes 128 + 9 = 137.
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ADD_FAILURE() << "still running after " << timeoutSeconds << " seconds";
  return true;
}

}  // namespace

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ProgramResult RunProgram(const ProgramRun& run) {
  const ScratchDirectory scratch;
  if (!run.script.empty()) std::ofstream(scratch.Path("input.script")) << run.script;

  const std::string program =
      run.unprivileged ? test_support::ProgramForEveryone(run.program) : run.program;
  ProgramResult result;
  const pid_t child = fork();
  if (child == 0) StartChild(run, program, scratch.Root());
  // The child is not yet reaped here, so its pid stays valid; the timeout starts only after this
  // call returns.
  if (child > 0 && run.whileRunning) run.whileRunning(child);
  int status = 0;
  if (child < 0 || !WaitFor(child, run.timeoutSeconds, status)) {
    ADD_FAILURE() << "cannot run " << run.program;
    return result;
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const std::vector<uint8_t> output = ReadBytes(scratch.Path("stdout"));
  const std::vector<uint8_t> errors = ReadBytes(scratch.Path("stderr"));
  result.output.assign(output.begin(), output.end());
  result.errors.assign(errors.begin(), errors.end());
  if (fs::exists(scratch.Path("last.dump"))) result.lastFrame = ReadBytes(scratch.Path("last.dump"));
  return result;
}

}  // namespace robustness
