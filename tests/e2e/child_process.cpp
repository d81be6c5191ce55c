/*
 * Starts a program in a process group of its own and sees it to its end. The constructor prepares
 * the argument and environment arrays, forks, and in the child redirects the streams before exec.
 * Waiting, asking and stopping all go through Reap, which kills the rest of the group, collects
 * the leader and stores the exit code; once that is set, the process id is not used again.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using std::chrono::milliseconds;

std::vector<std::string> EnvironmentFor(const Launch& launch) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The first '=' ends the name, so "A=b=c" gives A the value "b=c".
    const size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // Applied in order, so the last entry for a name wins.
  for (const auto& [name, value] : launch.environment) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// The pointers lead into the strings, which must outlive them unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child before exec: only calls that are safe after fork.
void Redirect(int target, const std::string& path) {
  const char* name = path.empty() ? "/dev/null" : path.c_str();
  const int descriptor = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (descriptor < 0) ::_exit(126);
  ::dup2(descriptor, target);
  ::close(descriptor);
}

int ExitCodeOf(int status) {
  // A program ended by SIGKILL (9) gives 137.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) {
  // Everything that allocates comes before fork: if another thread held the heap's lock at that
  // moment, the child could wait for it forever.
  std::vector<std::string> arguments = launch.arguments;
  std::vector<std::string> environment = EnvironmentFor(launch);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const std::string directory = launch.directory.string();
  const std::string output = launch.output.string();
  const std::string errors = launch.errors.string();
  const pid_t parent = ::getpid();

  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal will come; the changed parent
    // id shows it.
    if (::getppid() != parent) ::_exit(125);
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
    Redirect(STDOUT_FILENO, output);
    Redirect(STDERR_FILENO, errors);
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, STDIN_FILENO);
    // Clears close-on-exec in the child only, so the descriptor survives exec there.
    if (launch.inheritedDescriptor >= 0) ::fcntl(launch.inheritedDescriptor, F_SETFD, 0);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // Parent and child both set the group, as either may run first.
  if (pid_ > 0) {
    ::setpgid(pid_, pid_);
  } else {
    // A failed fork counts as an ended program, which keeps later calls from signalling with pid
    // -1.
    exitCode_ = 127;
  }
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Reap(bool block) {
  if (exitCode_) return true;
  siginfo_t info{};
  // WNOWAIT leaves the ended leader uncollected until its group has been killed.
  const int flags = WEXITED | WNOWAIT | (block ? 0 : WNOHANG);
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, flags) != 0 || info.si_pid != pid_) {
    return false;
  }
  ::kill(-pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  exitCode_ = ExitCodeOf(status);
  return true;
}

std::optional<int> ChildProcess::WaitForExit(milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!Reap(false)) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return exitCode_;
}

bool ChildProcess::Running() { return !Reap(false); }

void ChildProcess::Stop() {
  if (Reap(false)) return;
  ::kill(-pid_, SIGTERM);
  if (WaitForExit(milliseconds(2000))) return;
  ::kill(-pid_, SIGKILL);
  Reap(true);
}

std::filesystem::path FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= directories.size()) {
    // For the last directory find returns npos, which min turns into the end of the text; start
    // then passes the end and the loop stops. An empty entry gives the bare name, looked up in the
    // current directory.
    const size_t end = std::min(directories.find(':', start), directories.size());
    const std::filesystem::path candidate =
        std::filesystem::path(directories.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace e2e
