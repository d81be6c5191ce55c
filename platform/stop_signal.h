// SIGINT and SIGTERM end the program at its next call into the machine:
// the signal handler only sets a flag.
#pragma once

namespace platform::detail {

void InstallStopSignals();
bool StopRequested();
void ClearStopRequest();

}  // namespace platform::detail
