/*
 * Creates a directory together with its missing parents, working from the front of the path.
 */
#include "tools/qrb/make_directories.h"

#include <sys/stat.h>

#include <cerrno>

#include "tools/qrb/resource_contents.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

void MakeDirectories(const std::string& path) {
  // For "a/b/c" this makes a, a/b, then a/b/c. The search starts at 1 so that a leading slash
  // yields no empty part.
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      throw ToolFailure("cannot make directory " + part + ": " + SystemReason());
    }
    if (slash == std::string::npos) return;
  }
}

void MakeParentDirectories(const std::string& filePath) {
  size_t slash = filePath.find_last_of('/');
  // A slash only at position 0 means the parent is the root, which needs no making.
  if (slash != std::string::npos && slash > 0) MakeDirectories(filePath.substr(0, slash));
}

}  // namespace qrb
