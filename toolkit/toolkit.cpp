/*
 * Brings up the mouse, the graphics mode and the loop's settings in a fixed order, and later takes
 * the mode and the handler down again.
 */
#include "toolkit/toolkit.h"

#include "graphics/frame.h"
#include "platform/pc/runtime.h"
#include "toolkit/back_frame.h"
#include "toolkit/control.h"
#include "toolkit/control_drawing.h"
#include "toolkit/event_loop.h"
#include "toolkit/keyboard_input.h"
#include "toolkit/message_box.h"
#include "toolkit/mouse.h"

namespace toolkit {

void ToolkitStart(uint16_t idleInterval, uint16_t pollInterval, bool doubleBuffered,
                  bool showMouse) {
  if (MouseReset() == 0) {
    platform::ConsoleLine(NoMouseMessage);
    platform::ExitProgram(NoMouseExitCode);
  }
  graphics::graphicsState.doubleBuffered = doubleBuffered;
  MouseInstallHandler(MouseEventHandler, MouseEventMask);
  graphics::SetGraphicsMode();
  toolkitState.toolkitStarted = true;
  toolkitState.idleInterval = idleInterval;
  toolkitState.pollInterval = pollInterval;
  if (doubleBuffered) graphics::AdoptBackFrame(BackFrameSegment());
  graphics::ClearFrame(0);
  DrawControlList(toolkitState.currentList);
  // MouseShow also presents the frame, so the list has to be drawn by now.
  if (showMouse) MouseShow();
}

void ToolkitStop() {
  graphics::SetTextMode();
  MouseRestoreHandler();
  toolkitState.toolkitStarted = false;
}

// This clears previousHandler too, so a reset before ToolkitStop would make the stop swap in a
// null handler.
void ResetToolkit() { toolkitState = {}; }

}  // namespace toolkit
