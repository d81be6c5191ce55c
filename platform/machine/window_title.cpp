/*
 * Keeps the title in the machine state, so it can be set and written out with no screen open.
 */
#include "platform/machine/window_title.h"

#include <cstdio>

#include "platform/machine/machine_state.h"
#include "platform/recording/frame_output.h"

namespace platform {

void SetWindowTitle(std::string_view title) {
  detail::MachineState& machine = detail::Machine();
  // An unchanged title stops here and does not reach the backend again.
  if (machine.windowTitle == title) return;
  machine.windowTitle = std::string(title);
  if (machine.backend && machine.backend->ScreenOpen()) machine.backend->SetTitle(title);
}

const std::string& WindowTitle() { return detail::Machine().windowTitle; }

}  // namespace platform

namespace platform {

bool WriteWindowTitle(const std::string& path) {
  const std::string& title = WindowTitle();
  return detail::WriteNewOutput(path, [&](std::FILE* file) {
    // Succeeds only when the whole title and the line end were accepted; an empty title gives just
    // the line end.
    return std::fwrite(title.data(), 1, title.size(), file) == title.size() &&
           std::fputc('\n', file) != EOF;
  });
}

}  // namespace platform
