// What a program may do just before the machine ends it on its own account:
// the person closed the window, a stop signal came, the display went away,
// or the run-time error report ends the run. The machine knows nothing of what the program keeps;
// the program's handler does what must not be lost.
#pragma once

#include <cstdint>

namespace platform {

enum class ProgramEnd : uint8_t { WindowClosed, StopSignal, RunTimeError, DisplayLost };

using ProgramEndHandler = void (*)(ProgramEnd why);

// The handler runs at most once, before the dump is written and the window
// closes. nullptr removes it. A machine reset removes it too.
void SetProgramEndHandler(ProgramEndHandler handler);

}  // namespace platform

namespace platform::detail {

// Calls the handler once, if there is one.
void RunProgramEndHandler(ProgramEnd why);

}  // namespace platform::detail
