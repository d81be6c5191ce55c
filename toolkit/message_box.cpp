/*
 * Lends the toolkit's own button a text, a position and a colour, then runs the event loop on it
 * alone until a nonzero code comes back.
 */
#include "toolkit/message_box.h"

#include "graphics/fonts.h"
#include "toolkit/event_loop.h"

namespace toolkit {

namespace {

constexpr uint16_t kCentreColumn = 160;

}  // namespace

void MessageBox(const platform::CountedString& message, uint8_t textColour) {
  detail::messageBoxText = message;
  const uint8_t rememberedColour = toolkitState.textColour;
  toolkitState.textColour = textColour;
  const uint16_t width = static_cast<uint16_t>(detail::messageBoxText.length *
                                               graphics::graphicsState.currentFont.advance);
  toolkitState.messageBoxControl.data = &detail::messageBoxText;
  toolkitState.messageBoxControl.span = detail::messageBoxText.length;
  // Eleven characters at an advance of 8 give width 88 and x 116.
  toolkitState.messageBoxControl.x = static_cast<int16_t>(kCentreColumn - width / 2);
  // Nothing here draws the box; the loop does, when it redraws the active control unpressed.
  toolkitState.activeControl = &toolkitState.messageBoxControl;
  RunEventLoop(0, &toolkitState.messageBoxControl);
  toolkitState.textColour = rememberedColour;
}

}  // namespace toolkit
