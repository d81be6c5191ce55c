/*
 * Tells whether a path reaches a recovery folder's file through three tests, the first match
 * deciding: an own name in a marked folder, the path's own first bytes, then device and inode
 * against the known folders. Nothing is written or remembered, so each answer holds only for the
 * disk as it was then.
 */
#include "resource/recovery/recovery_files.h"

#include <sys/stat.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "resource/recovery/kept_folder.h"
#include "resource/recovery/kept_index.h"
#include "resource/recovery/kept_picture.h"
#include "resource/recovery/recovery_place.h"
#include "resource/recovery/whole_file.h"

namespace resource {

namespace {

constexpr const char* kOwnNames[] = {kKeptPicturesFileName, kKeptPicturesIndexName, "lock",
                                     "Resource.qrb.new", "index.txt.new"};

bool StartsWithMark(const std::string& path) {
  std::vector<uint8_t> start;
  // The read may return one byte beyond the limit, so with the 24-byte mark a 25th byte shows
  // whether the line ends there: "...index 2" plus a newline matches, "...index 20" does not. A
  // missing file reads as empty and does not match.
  if (ReadWholeFile(path, start, kKeptIndexMarker.size())) return false;
  const std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
  return text.substr(0, text.find('\n')) == kKeptIndexMarker;
}

bool OwnName(std::string_view name) {
  for (const char* own : kOwnNames) {
    if (name == own) return true;
  }
  return false;
}

bool SameFileAsOneOf(const struct stat& file, const std::string& folder) {
  // An empty folder means none was given or chosen.
  if (folder.empty()) return false;
  for (const char* own : kOwnNames) {
    struct stat status {};
    if (::stat(InKeptFolder(folder, own).c_str(), &status) == 0 &&
        status.st_dev == file.st_dev && status.st_ino == file.st_ino) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsMarkedRecoveryFolder(const std::string& folder) {
  return StartsWithMark(InKeptFolder(folder, kKeptPicturesIndexName));
}

bool IsRecoveryFolderFile(const std::string& path, const std::string& alsoFolder) {
  const size_t slash = path.rfind('/');
  // The slash stays, so "/index.txt" gives "/" and not an empty folder.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string_view name = slash == std::string::npos ? std::string_view(path)
                                                           : std::string_view(path).substr(slash + 1);
  if (OwnName(name) && IsMarkedRecoveryFolder(folder)) return true;
  if (StartsWithMark(path)) return true;
  struct stat file {};
  // A path with no file yet has no inode to compare; only the name test can catch it.
  if (::stat(path.c_str(), &file) != 0) return false;
  return SameFileAsOneOf(file, DefaultRecoveryFolder()) ||
         SameFileAsOneOf(file, RecoveryPlaceFromEnvironment().folder) ||
         SameFileAsOneOf(file, alsoFolder);
}

}  // namespace resource
