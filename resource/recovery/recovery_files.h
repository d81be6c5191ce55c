// The recovery folder's own files (Resource.qrb, index.txt, their .new
// temporaries and the lock) are the only copies of the kept pictures, so no
// writer but the keeping code may replace or change them. Every writer of a
// resource file or an output asks this first.
#pragma once

#include <string>

namespace resource {

// True when path names one of a recovery folder's own files: by name in a
// folder whose index.txt carries the recovery mark (whether or not the file
// is there yet), as a marked index itself, or as the same file (device and
// inode, a hard link or a symbolic link included) as one of the files of
// the person's default recovery folder, of the one the environment chooses,
// or of alsoFolder when given.
bool IsRecoveryFolderFile(const std::string& path, const std::string& alsoFolder = "");

// True when the folder's index.txt carries the recovery mark.
bool IsMarkedRecoveryFolder(const std::string& folder);

// Said of such a file when a write is refused.
inline constexpr const char* kRecoveryFileRefusal =
    "it is one of the recovery folder's own files (qrb recover N FILE puts a kept picture back)";

}  // namespace resource
