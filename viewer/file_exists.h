// Whether the resource file is there to be shown.
#pragma once

#include "platform/pc/counted_string.h"

namespace viewer {

// Opens the named file as an existing file for reading only, with a record
// size of 128, and closes it again. Creates nothing and reads nothing. A file
// that may only be read counts as there: the viewer never writes.
bool FileExists(const platform::CountedString& name);

}  // namespace viewer
