#include "platform/program_end.h"

namespace platform {

namespace {

ProgramEndHandler endHandler = nullptr;

}  // namespace

void SetProgramEndHandler(ProgramEndHandler handler) { endHandler = handler; }

namespace detail {

// The handler is taken away before it runs, so an end that comes while it
// runs does not start it again.
void RunProgramEndHandler(ProgramEnd why) {
  const ProgramEndHandler handler = endHandler;
  endHandler = nullptr;
  if (handler != nullptr) handler(why);
}

}  // namespace detail

}  // namespace platform
