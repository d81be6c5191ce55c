#include "toolkit/message_box.h"

#include "graphics/fonts.h"
#include "toolkit/event_loop.h"

namespace toolkit {

namespace {

constexpr uint16_t kCentreColumn = 160;
constexpr int16_t kRow = 97;
constexpr uint8_t kEnter = 13;

// The message shown. It lives as long as the program, so the box can still
// be drawn by a later event loop while it is the active control.
platform::CountedString messageText;

Control StartingMessageBox() {
  return Control{.next = nullptr,
                 .data = &messageText,
                 .target = nullptr,
                 .hotKey = kEnter,
                 .value = 0,
                 .span = 0,
                 .limit = 0,
                 .x = 0,
                 .y = kRow,
                 .flags = LeftButton | ClickOnly | ShowsPressed,
                 .kind = ControlKind::CaptionButton};
}

}  // namespace

Control MessageBoxControl = StartingMessageBox();

void MessageBox(const platform::CountedString& message, uint8_t textColour) {
  messageText = message;
  const uint8_t rememberedColour = TextColour;
  TextColour = textColour;
  const uint16_t width = static_cast<uint16_t>(messageText.length * graphics::CurrentFont.advance);
  MessageBoxControl.data = &messageText;
  MessageBoxControl.span = messageText.length;
  MessageBoxControl.x = static_cast<int16_t>(kCentreColumn - width / 2);
  ActiveControl = &MessageBoxControl;
  RunEventLoop(0, &MessageBoxControl);
  TextColour = rememberedColour;
}

void ResetMessageBox() {
  messageText = platform::CountedString{};
  MessageBoxControl = StartingMessageBox();
}

}  // namespace toolkit
