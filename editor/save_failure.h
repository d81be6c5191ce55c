// What the user sees when a save did not reach the file: a message box over
// the editor screen, and afterwards the screen exactly as it was, so the
// unsaved work stays on the canvas for another try.
#pragma once

#include <cstdint>

namespace editor {

inline constexpr const char* kSaveFailedMessage = "Can't save Resource.QRB!";
inline constexpr uint8_t kSaveFailedColour = 12;

// Shows the message until the user dismisses it, puts back the screen as it
// was before the box and returns once no mouse button is held, so that the
// press that dismissed the box does not paint on the canvas below it.
void ReportSaveFailure();

}  // namespace editor
