#include "platform/stop_signal.h"

#include <csignal>

namespace platform::detail {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) { stopRequested = 1; }

}  // namespace

void InstallStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() { return stopRequested != 0; }

void ClearStopRequest() { stopRequested = 0; }

}  // namespace platform::detail
