// The signals a program of the machine answers. SIGINT, SIGTERM, SIGHUP (the
// terminal went away) and SIGQUIT end it at its next call into the machine:
// the handler only sets a flag, and a blocking call they interrupt is not
// restarted, so every loop that waits or retries looks at the flag. A
// SIGHUP ignored when the program starts (nohup) stays ignored.
// SIGXFSZ and SIGPIPE are ignored: a write beyond the file size limit, or to
// a pipe nobody reads any more, fails as a write and never ends the program.
#pragma once

#include <csignal>

namespace platform::detail {

// The signals that ask a program to stop.
inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void InstallStopSignals();
bool StopRequested();
void ClearStopRequest();
// Readable once a stop was asked for (until ClearStopRequest), so a wait
// for input can end on it too; -1 before InstallStopSignals.
int StopWakeDescriptor();

}  // namespace platform::detail
