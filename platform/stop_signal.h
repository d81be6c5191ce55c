// The signals a program of the machine answers. SIGINT and SIGTERM end it
// at its next call into the machine: the handler only sets a flag, and a
// blocking call they interrupt is not restarted, so every loop that waits
// or retries looks at the flag. SIGXFSZ is ignored: a write beyond the file
// size limit fails as a write and never ends the program.
#pragma once

namespace platform::detail {

void InstallStopSignals();
bool StopRequested();
void ClearStopRequest();

}  // namespace platform::detail
