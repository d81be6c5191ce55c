/*
 * Shows a message by filling in the shared MessageBoxControl and running the event loop on it
 * alone until it yields a code.
 */
#include "toolkit/message_box.h"

#include "graphics/fonts.h"
#include "toolkit/event_loop.h"

namespace toolkit {

namespace {

constexpr uint16_t kCentreColumn = 160;

platform::CountedString& messageText = detail::messageBoxText;

}  // namespace

void MessageBox(const platform::CountedString& message, uint8_t textColour) {
  messageText = message;
  const uint8_t rememberedColour = TextColour;
  TextColour = textColour;
  const uint16_t width = static_cast<uint16_t>(messageText.length * graphics::CurrentFont.advance);
  MessageBoxControl.data = &messageText;
  MessageBoxControl.span = messageText.length;
  MessageBoxControl.x = static_cast<int16_t>(kCentreColumn - width / 2);
  // Nothing here draws the box; the loop does so when it redraws the active control unpressed.
  ActiveControl = &MessageBoxControl;
  RunEventLoop(0, &MessageBoxControl);
  TextColour = rememberedColour;
}

}  // namespace toolkit
