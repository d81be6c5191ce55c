// Modal editing of a TextField control, and the two string edits it uses.
// Positions count characters from 1.
#pragma once

#include <cstdint>

#include "platform/pc/counted_string.h"
#include "toolkit/control.h"

namespace toolkit {

// The longest text a field edits.
inline constexpr uint8_t TextFieldCapacity = 80;

// Takes the keyboard until Enter accepts the text into `target` or Esc
// restores the old one. The field's `data` shows a window of the text that
// scrolls with the cursor.
void EditTextField(Control& field);

// Inserts c at position p (1 to length + 1); a text of 80 characters or
// more takes nothing.
void InsertChar(platform::CountedString& s, char c, uint16_t p);
// Removes the character at position p; nothing when p is beyond the text.
void DeleteChar(platform::CountedString& s, uint16_t p);

}  // namespace toolkit
