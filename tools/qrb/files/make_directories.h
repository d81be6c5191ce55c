// Folders made on the way to a new file, as mkdir -p makes them.
#pragma once

#include <string>

namespace qrb {

// Makes the folder and any missing parents. Fails with a ToolFailure naming
// the first folder that cannot be made.
void MakeDirectories(const std::string& path);

// Makes the folders that lead to the file: everything before its last "/".
void MakeParentDirectories(const std::string& filePath);

}  // namespace qrb
