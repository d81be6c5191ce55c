// What a program may do just before the machine ends it on its own account:
// the person closed the window, a stop signal came, the display went away,
// or the run-time error report ends the run. The machine knows nothing of what the program keeps;
// the program's handler does what must not be lost. How the machine ends
// a run is here too, for the run-time and the loop.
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

// No handler at program start.
struct ProgramEndState {
  ProgramEndHandler handler = nullptr;
};

constinit inline ProgramEndState programEndState{};

// Calls the handler once, if there is one.
void RunProgramEndHandler(ProgramEnd why);

// The end of every run: the dump of a graphics frame still shown, the
// window closed, standard output flushed. Does its work once.
void FinishMachine();
// FinishMachine, then the process ends with the code; at once (as below)
// when the screen left a thread of its own behind.
[[noreturn]] void EndMachine(int code);
// FinishMachine, then the process ends with the code at once, without the
// ends that libraries registered: after a lost display those of the
// display's own libraries would wait for it for ever.
[[noreturn]] void EndMachineAtOnce(int code);

}  // namespace platform::detail
