#include "editor/save_failure.h"

#include <algorithm>
#include <array>

#include "editor/unsaved_changes.h"
#include "graphics/frame.h"
#include "platform/pc/counted_string.h"
#include "platform/pc/display.h"
#include "toolkit/control.h"
#include "toolkit/message_box.h"
#include "toolkit/mouse.h"

namespace editor {

namespace {

// The screen under the box. The canvas is the only copy of the unsaved
// picture, so it must come back pixel for pixel.
std::array<uint8_t, platform::kFrameSize> keptScreen;

void WaitForButtonsReleased() {
  uint16_t x = 0;
  uint16_t y = 0;
  while (toolkit::MouseGetState(x, y) != 0) graphics::WaitRetrace();
}

}  // namespace

void ReportSaveFailure() {
  toolkit::Control* const activeBefore = toolkit::toolkitState.activeControl;
  toolkit::MouseHide();
  std::copy_n(graphics::DrawTarget(), keptScreen.size(), keptScreen.begin());
  toolkit::MouseShow();

  HoldCanvasUnderBox();
  toolkit::MessageBox(platform::CountedString(kSaveFailedMessage), kSaveFailedColour);

  toolkit::MouseHide();
  std::copy(keptScreen.begin(), keptScreen.end(), graphics::DrawTarget());
  // Dismissing the box activated it. The control that was active before
  // takes its place, so the next event loop redraws that one, as it would
  // have without the box, and never the box.
  toolkit::toolkitState.activeControl = activeBefore;
  ReleaseCanvasUnderBox();
  toolkit::MouseShow();
  WaitForButtonsReleased();
}

}  // namespace editor
