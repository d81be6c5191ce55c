/*
 * Makes folders through the durable file layer and turns its error number into a ToolFailure.
 */
#include "tools/qrb/files/make_directories.h"

#include <cstring>

#include "platform/files/durable_file.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

void MakeDirectories(const std::string& path) {
  std::string failed;
  if (const int error = platform::durable::MakeFolders(path, 0777, failed)) {
    throw ToolFailure("cannot make directory " + failed + ": " + std::strerror(error));
  }
}

void MakeParentDirectories(const std::string& filePath) {
  size_t slash = filePath.find_last_of('/');
  // A bare name leads through no folder, and "/a.png", with its slash at 0, only through the root.
  if (slash != std::string::npos && slash > 0) MakeDirectories(filePath.substr(0, slash));
}

}  // namespace qrb
