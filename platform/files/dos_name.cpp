/*
 * Builds the host path one component at a time, looking each up in the path resolved so far, so a
 * match in one folder decides where the next is sought. An empty path stands for the current
 * directory throughout, in joining as in listing. Once a folder cannot be listed, the components
 * after it pass through as written.
 */
#include "platform/files/dos_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace platform {

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string Join(const std::string& directory, std::string_view component) {
  if (directory.empty()) return std::string(component);
  if (directory.back() == '/') return directory + std::string(component);
  return directory + "/" + std::string(component);
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Empty pieces between separators are dropped, so "\PICS\\A.qrb" gives PICS and A.qrb. At the
  // end of the text, start becomes size + 1 and the loop stops.
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

// The first in byte order, so the choice depends neither on the spelling
// asked for nor on the order the directory lists its entries in.
std::optional<std::string> FindIgnoringCase(const std::string& directory, std::string_view name) {
  DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view found(entry->d_name);
    // Kept as a copy, since the next readdir may overwrite the entry that found points into.
    if (SameIgnoringCase(found, name) && (!best || found < *best)) best = std::string(found);
  }
  ::closedir(listing);
  return best;
}

std::string MapDosName(std::string_view dosName) {
  std::string_view rest = dosName;
  const bool hasDrive = rest.size() >= 2 && rest[1] == ':' &&
                        ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
  if (hasDrive) rest.remove_prefix(2);

  const bool fromRoot = !rest.empty() && IsSeparator(rest.front());
  std::string path = fromRoot ? "/" : "";
  const std::vector<std::string_view> components = Components(rest);
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    std::string candidate = Join(path, component);
    const bool isLast = i + 1 == components.size();
    // The last component is looked up even when it exists as written, or two spellings of one name
    // could open different files. "." and ".." are left to the host.
    if (component != "." && component != ".." && (isLast || !Exists(candidate))) {
      if (auto match = FindIgnoringCase(path, component)) candidate = Join(path, *match);
    }
    path = std::move(candidate);
  }
  // An empty name or a bare "C:" has no components and becomes the current directory.
  return path.empty() ? "." : path;
}

}  // namespace platform
