// Text from outside (a path, a script's word) as it is safe to show in a
// message or a window title: no byte of it can move a terminal's cursor,
// start an escape sequence or forge a line.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with every byte outside printable ASCII written as \xNN.
std::string PrintableText(std::string_view text);

}  // namespace platform
