#include "platform/core/program_end.h"

namespace platform {

using detail::programEndState;

void SetProgramEndHandler(ProgramEndHandler handler) { programEndState.handler = handler; }

namespace detail {

// The handler is taken away before it runs, so an end that comes while it
// runs does not start it again.
void RunProgramEndHandler(ProgramEnd why) {
  const ProgramEndHandler handler = programEndState.handler;
  programEndState.handler = nullptr;
  if (handler != nullptr) handler(why);
}

}  // namespace detail

}  // namespace platform
