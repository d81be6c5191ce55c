// The editor program from its command line to its exit code.
#pragma once

#include <cstdint>

namespace editor {

// The text of the message box when the resource file cannot be opened.
inline constexpr const char* kMissingFileMessage = "Can't find Resource.QRB!";
inline constexpr uint8_t kMissingFileColour = 12;

// Runs the editor: command line, toolkit start, start-up screen, layout,
// the resource file and the main loop. Returns the exit code. Without a
// mouse the toolkit ends the program itself.
int RunEditQRB();

// Every part of the editor back to its program-start state.
void ResetEditor();

}  // namespace editor
