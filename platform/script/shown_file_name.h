// The name a window title gives the program's file. A starter that opens a
// file through a link of another name (editqrb-open, given castle.qrb,
// names a scratch folder's Resource.qrb to the editor) sets QRB_SHOWN_FILE
// to the name the person opened, and the title shows that instead.
#pragma once

#include <string>
#include <string_view>

#include "platform/script/settings.h"

namespace platform {

// QRB_SHOWN_FILE, as PrintableText shows it, when it is set and not empty;
// otherwise name.
std::string ShownFileName(std::string_view name);

namespace detail {

std::string ShownFileName(std::string_view name, const VariableLookup& lookup);

}  // namespace detail

}  // namespace platform
