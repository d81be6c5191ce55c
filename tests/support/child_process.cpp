/*
 * Starts a program with fork and execve and collects its end. The constructor builds the
 * arguments, environment and paths before the fork, so the child only has to pass finished buffers
 * to system calls. After a successful fork, Reap is where the exit code and usage are recorded;
 * WaitForExit, Wait, Running and Stop all go through it. Once exitCode_ is set, Reap returns at
 * once and the process id is not waited for or signalled again.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "tests/support/program_for_everyone.h"

extern char** environ;

namespace test_support {

namespace {

using std::chrono::milliseconds;

// The user and group nobody.
constexpr uid_t kUnprivilegedId = 65534;

std::vector<std::string> EnvironmentFor(const Launch& launch) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (equals == std::string::npos) continue;
    std::string name = text.substr(0, equals);
    if (launch.cleanEnvironment && name.starts_with("QRB_")) continue;
    variables[std::move(name)] = text.substr(equals + 1);
  }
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

// The first executable of that name in the colon-separated directories;
// empty when there is none.
std::filesystem::path FindIn(const std::string& directories, const std::string& name) {
  size_t start = 0;
  // For "/usr/bin:/bin" the pieces are 0 to 8 and 9 to 13, then start is 14 and the loop ends. An
  // empty piece gives the bare name, which is tried in the current folder.
  while (start <= directories.size()) {
    const size_t end = std::min(directories.find(':', start), directories.size());
    const std::filesystem::path candidate =
        std::filesystem::path(directories.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// The program to run: a bare name is looked up on the run's own PATH.
std::string ProgramPath(const std::string& name, const std::vector<std::string>& environment) {
  if (name.find('/') != std::string::npos) return name;
  std::string directories = "/usr/bin:/bin";
  for (const std::string& variable : environment) {
    if (variable.starts_with("PATH=")) directories = variable.substr(5);
  }
  const std::filesystem::path found = FindIn(directories, name);
  // A name not found is kept, so execve fails on it in the child and the exit code becomes 127.
  return found.empty() ? name : found.string();
}

// The pointers lead into the strings' own buffers, so the vector must stay alive and unchanged
// until execve. The null at the end is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child before exec: only calls that are safe after fork.
void Redirect(int target, const std::string& path, int flags) {
  const char* name = path.empty() ? "/dev/null" : path.c_str();
  const int descriptor = ::open(name, flags, 0666);
  if (descriptor < 0) ::_exit(126);
  ::dup2(descriptor, target);
  ::close(descriptor);
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // SIGKILL, signal 9, gives 137, as a shell reports it.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

}  // namespace

ChildProcess::ChildProcess(const Launch& launch) {
  std::vector<std::string> arguments = launch.arguments;
  if (launch.unprivileged && ::geteuid() == 0 && !arguments.empty()) {
    arguments[0] = ProgramForEveryone(arguments[0]);
  }
  std::vector<std::string> environment = EnvironmentFor(launch);
  const std::string program = arguments.empty() ? "" : ProgramPath(arguments[0], environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const std::string directory = launch.directory.string();
  const std::string input = launch.input.string();
  const std::string output = launch.output.string();
  const std::string errors = launch.errors.string();
  const pid_t parent = ::getpid();

  // Sends out buffered text first, so it comes before anything the child writes to a shared
  // stream.
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A starter that died before the prctl call would trigger no signal, so a changed parent id
    // ends the child here.
    if (::getppid() != parent) ::_exit(125);
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
    // The folder has already changed, so relative stream paths resolve inside it. The files are
    // opened before the switch to nobody, with the starter's rights.
    if (!launch.keepStreams) {
      Redirect(STDIN_FILENO, input, O_RDONLY);
      if (launch.outputDescriptor >= 0) {
        ::dup2(launch.outputDescriptor, STDOUT_FILENO);
      } else {
        Redirect(STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC);
      }
      if (launch.errorsDescriptor >= 0) {
        ::dup2(launch.errorsDescriptor, STDERR_FILENO);
      } else {
        Redirect(STDERR_FILENO, errors, O_WRONLY | O_CREAT | O_TRUNC);
      }
    }
    // Clears close-on-exec, which would otherwise close the descriptor at execve.
    if (launch.inheritedDescriptor >= 0) ::fcntl(launch.inheritedDescriptor, F_SETFD, 0);
    // Every signal at its default action and none blocked, whatever the
    // starter (or the shell that started it) set up for itself.
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    // An ignored signal stays ignored across execve. This must follow the loop above, which would
    // reset it.
    if (launch.hangUpIgnored) ::signal(SIGHUP, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (launch.fileSizeLimit != 0) {
      // The hard limit is set too, so an unprivileged program cannot raise it again.
      const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    // The group goes first, because after setuid the process no longer has the right to change it.
    if (launch.unprivileged && ::geteuid() == 0 &&
        (::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)) {
      ::_exit(126);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  // Parent and child both set the group, so it exists whichever runs first and kill with -pid_ can
  // reach it.
  if (pid_ > 0) {
    ::setpgid(pid_, pid_);
  } else {
    // With a code set, Reap returns at once, so Stop never negates a pid_ of -1 and signals
    // process 1.
    exitCode_ = 127;
  }
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Reap(bool block) {
  if (exitCode_) return true;
  siginfo_t info{};
  // WNOWAIT leaves the ended leader unreaped, so its number cannot be reused before the group is
  // killed below.
  const int flags = WEXITED | WNOWAIT | (block ? 0 : WNOHANG);
  int waited;
  do {
    waited = ::waitid(P_PID, static_cast<id_t>(pid_), &info, flags);
  } while (waited != 0 && errno == EINTR);
  // With WNOHANG and nothing ended, waitid succeeds and si_pid stays 0, which is why info starts
  // zeroed.
  if (waited != 0 || info.si_pid != pid_) return false;
  ::kill(-pid_, SIGKILL);
  int status = 0;
  rusage used{};
  while (::wait4(pid_, &status, 0, &used) < 0 && errno == EINTR) {
  }
  exitCode_ = ExitCodeOf(status);
  usage_.cpuSeconds = Seconds(used.ru_utime) + Seconds(used.ru_stime);
  // Linux gives ru_maxrss in KiB already.
  usage_.peakKiB = static_cast<uint64_t>(used.ru_maxrss);
  return true;
}

std::optional<int> ChildProcess::WaitForExit(milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Checks before looking at the clock, so a timeout of 0 still notices a program that has ended.
  while (!Reap(false)) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return exitCode_;
}

int ChildProcess::Wait() {
  Reap(true);
  return exitCode_.value_or(-1);
}

bool ChildProcess::Running() { return !Reap(false); }

void ChildProcess::Stop() {
  if (Reap(false)) return;
  ::kill(-pid_, SIGTERM);
  // No further kill is needed on this path, since Reap has already sent SIGKILL to the rest of the
  // group.
  if (WaitForExit(milliseconds(2000))) return;
  ::kill(-pid_, SIGKILL);
  Reap(true);
}

std::filesystem::path FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  // Searches the PATH of the calling process, while ProgramPath uses the one prepared for the
  // child.
  return FindIn(path != nullptr ? path : "/usr/bin:/bin", name);
}

}  // namespace test_support
