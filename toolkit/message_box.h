// A one-line message shown as a button in the middle of the screen.
#pragma once

#include <cstdint>

#include "platform/pc/counted_string.h"
#include "toolkit/control.h"

namespace toolkit {

// toolkitState.messageBoxControl, the toolkit's own button for messages,
// lives in toolkit_state.h.

// Shows the message in the given text colour, centred on column 160 at row
// 97, and returns when a key or a left press on it dismisses it.
void MessageBox(const platform::CountedString& message, uint8_t textColour);

}  // namespace toolkit
