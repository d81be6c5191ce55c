// Where keys enter the BIOS type-ahead buffer: the input script and the
// window's real keyboard.
#pragma once

#include "platform/pc/keyboard.h"

namespace platform::detail {

// Empty buffer.
void ResetTypeAhead();
// Appends a key; false when the buffer is full and the key is dropped.
bool PushKey(BiosKey key);

}  // namespace platform::detail
