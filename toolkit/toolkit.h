// Starting and stopping the toolkit: the mouse check, the handler, the
// graphics mode, the loop intervals and, when asked, double buffering.
#pragma once

#include <cstdint>

#include "toolkit/toolkit_state.h"

namespace toolkit {

// The line and exit code when there is no mouse driver.
inline constexpr const char* NoMouseMessage = "Mouse not installed";
inline constexpr int NoMouseExitCode = 99;

// toolkitState.toolkitStarted, in toolkit_state.h, is true between
// ToolkitStart and ToolkitStop.

// Checks for the mouse (without one: the line "Mouse not installed" and exit
// code 99, still in text mode), installs the handler, switches to the
// 320 x 200 mode, sets the intervals, creates the back frame when asked,
// clears the frame, draws the current list and shows the cursor when asked.
void ToolkitStart(uint16_t idleInterval, uint16_t pollInterval, bool doubleBuffered,
                  bool showMouse);

// Back to text mode and the previous mouse handler. The back frame stays.
void ToolkitStop();

// Every piece of toolkit state back to its program-start value: look
// settings, controls, mouse, event loop, message box, keyboard and the
// started flag. The back frame, once made, is kept.
void ResetToolkit();

}  // namespace toolkit
