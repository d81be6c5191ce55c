/*
 * Turns a folder into the path of the resource file in it; a path stat fails on, even an empty
 * one, comes back unchanged.
 */
#include "tools/qrb/files/resource_path.h"

#include <sys/stat.h>

#include "platform/files/dos_name.h"

namespace qrb {

std::string ResourceFilePath(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return path;
  std::string name = platform::FindIgnoringCase(path, kResourceFileName).value_or(kResourceFileName);
  return path.back() == '/' ? path + name : path + "/" + name;
}

}  // namespace qrb
