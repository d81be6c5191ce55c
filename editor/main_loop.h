// The editor's main loop: it hands the control list to the event loop again
// and again, and reacts to the codes of its own buttons and keys.
#pragma once

#include <cstdint>

namespace editor {

// The code the event loop returns on a pass that activated nothing.
inline constexpr uint8_t kIdleCode = 1;

// Where the main loop goes after a code.
enum class LoopStep : uint8_t {
  NextCode,  // back to the event loop
  Reload,    // back to the outer loop, which loads when needed
  Quit,      // leave both loops
};

// Acts on one code of the event loop: ends the stroke on the idle code,
// saves on "S" and reports a save that failed, sets the type on "O",
// writes the selected colour on a colour slider's code. Says where the
// loop goes next.
LoopStep ActOnCode(uint8_t code);

// Both loops, from the first load of picture 0 to "Q".
void RunMainLoop();

}  // namespace editor
