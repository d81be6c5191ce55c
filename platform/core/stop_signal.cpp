#include "platform/core/stop_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::detail {

namespace {

volatile std::sig_atomic_t stopRequested = 0;
// A pipe the handler writes a byte into, made before the handler is
// installed and never closed; neither end ever blocks.
int stopWake[2] = {-1, -1};

extern "C" void OnStopSignal(int) {
  stopRequested = 1;
  const int saved = errno;
  const char stop = 1;
  [[maybe_unused]] const ssize_t written = ::write(stopWake[1], &stop, 1);
  errno = saved;
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: an interrupted wait returns
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallStopSignals() {
  if (stopWake[0] < 0 && ::pipe2(stopWake, O_NONBLOCK | O_CLOEXEC) != 0) {
    stopWake[0] = stopWake[1] = -1;
  }
  for (const int stop : kStopSignals) {
    // A program started under nohup keeps running when its terminal goes.
    struct sigaction before {};
    if (stop == SIGHUP && sigaction(SIGHUP, nullptr, &before) == 0 &&
        before.sa_handler == SIG_IGN) {
      continue;
    }
    Handle(stop, OnStopSignal);
  }
  Handle(SIGXFSZ, SIG_IGN);
  Handle(SIGPIPE, SIG_IGN);
}

bool StopRequested() { return stopRequested != 0; }

void ClearStopRequest() {
  stopRequested = 0;
  char bytes[64];
  while (stopWake[0] >= 0 && ::read(stopWake[0], bytes, sizeof bytes) > 0) {
  }
}

int StopWakeDescriptor() { return stopWake[0]; }

}  // namespace platform::detail
