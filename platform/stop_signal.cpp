#include "platform/stop_signal.h"

namespace platform::detail {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) { stopRequested = 1; }

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: an interrupted wait returns
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallStopSignals() {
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

void ClearStopRequest() { stopRequested = 0; }

}  // namespace platform::detail
