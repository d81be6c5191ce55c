// What a US PC keyboard gives for a key: the BIOS character and scan code.
// Shared by the input script and the window so both type the same keys.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pc/keyboard.h"

namespace platform {

// A printable ASCII character (32 to 126), or Enter 13, Esc 27, Backspace 8
// and Tab 9, as typed on a US keyboard (Shift where the character needs it).
std::optional<BiosKey> KeyForCharacter(char character);

// A key by its name: Enter, Esc, Backspace, Tab, Space, Up, Down, Left,
// Right, Home, End, PgUp, PgDn, Ins, Del, F1 to F10. Extended keys have
// character 0.
std::optional<BiosKey> KeyForName(std::string_view name);

}  // namespace platform
