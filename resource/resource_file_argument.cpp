/*
 * Folds only ASCII capitals by hand, so the locale plays no part in matching the name, and cuts
 * the argument at its last separator.
 */
#include "resource/resource_file_argument.h"

#include "platform/files/open_problem.h"

namespace resource {

namespace {

bool IsResourceFileName(std::string_view name) {
  constexpr std::string_view kName = "resource.qrb";
  if (name.size() != kName.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != kName[i]) return false;
  }
  return true;
}

}  // namespace

std::string FolderOfResourceFileArgument(std::string_view argument) {
  const size_t separator = argument.find_last_of("\\/:");
  const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  // "C:\GAMES\RESOURCE.QRB" has its name at 9 and gives "C:\GAMES\"; a folder that itself bears
  // the file's name stays whole.
  if (!IsResourceFileName(argument.substr(nameStart)) || platform::NamesFolder(argument)) {
    return std::string(argument);
  }
  return std::string(argument.substr(0, nameStart));
}

}  // namespace resource
