// Where a command finds its resource file: a file named as given, or in a
// folder the file the programs would open there.
#pragma once

#include <string>

namespace qrb {

inline constexpr const char* kResourceFileName = "Resource.qrb";

// The path itself unless it names a folder. In a folder, the entry named
// Resource.qrb without regard to case, the first in byte order when several
// are (the rule of both programs), or Resource.qrb when there is none.
std::string ResourceFilePath(const std::string& path);

}  // namespace qrb
