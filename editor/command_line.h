// The editor's command line: one optional argument, the directory that holds
// the resource file. "/?" or "-?" (any argument whose second character is
// "?") asks for the usage text instead.
#pragma once

#include <string_view>

#include "platform/pc/counted_string.h"

namespace editor {

inline constexpr std::string_view kUsageText = "Usage:\n\r\nEditQRB <Path_to_Resource.QRB>\r\n";

// The argument cut to the directory limit, with a "\" appended unless it
// already ends in ":" or "\" or has no room left for one. An empty argument
// stays empty: the current directory.
platform::CountedString DirectoryFromArgument(std::string_view argument);

// True when the argument's second character is "?".
bool AsksForUsage(std::string_view argument);

// Reads the command line into editorState.resourceDirectory; an argument
// that names the resource file itself gives its folder. Returns false
// after writing the usage text, when the program is to end at once.
bool ReadCommandLine();

}  // namespace editor
