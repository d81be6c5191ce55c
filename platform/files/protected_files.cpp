/*
 * Remembers files by device and inode and folders by path, and answers whether a given path falls
 * under either. Everything is kept in the one protectedFilesState, which the registering calls
 * fill and the WhyProtected calls read. Comparing identities instead of spellings means that a
 * link or another name for the same place is recognised too.
 */
#include "platform/files/protected_files.h"

#include <sys/stat.h>

#include <algorithm>

namespace platform {

namespace {

using detail::FileIdentity;

bool Holds(const std::vector<FileIdentity>& files, const FileIdentity& identity) {
  return std::find(files.begin(), files.end(), identity) != files.end();
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

// "a" gives ".", "/a" gives "/" and "/a/b" gives "/a"; without the middle case "/a" would give an
// empty name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void ProtectOpenFile(int descriptor) {
  struct stat info;
  if (::fstat(descriptor, &info) != 0) return;
  const FileIdentity identity{info.st_dev, info.st_ino};
  if (!Holds(detail::protectedFilesState.files, identity)) {
    detail::protectedFilesState.files.push_back(identity);
  }
  detail::RefuseProtectedSettings();
}

void ProtectFolder(const std::string& folder) {
  if (folder.empty()) return;
  // The path is stored, not the identity, so a folder made or replaced later is still recognised:
  // it is looked up at each question.
  detail::protectedFilesState.folders.push_back(folder);
  detail::RefuseProtectedSettings();
}

namespace detail {

void ProtectPlaces(const ProtectedPlaces& places) {
  for (const std::string& folder : places.folders) {
    if (!folder.empty()) detail::protectedFilesState.folders.push_back(folder);
  }
  // A null test leaves an earlier one in force, while the folders add to those already held.
  if (places.test != nullptr) protectedFilesState.folderTest = places.test;
}

std::optional<std::string> WhyProtected(const std::string& path) {
  // A file not made yet has no identity, so only its folder can protect it.
  if (const auto file = IdentityOf(path)) {
    if (Holds(detail::protectedFilesState.files, *file)) {
      return "it is the resource file being worked on";
    }
  }
  if (WhyProtectedFolder(FolderOf(path))) return "it is in the recovery folder of kept pictures";
  return std::nullopt;
}

std::optional<std::string> WhyProtectedFolder(const std::string& path) {
  constexpr const char* kWhy = "it is the recovery folder of kept pictures";
  const FolderTest test = protectedFilesState.folderTest;
  if (test != nullptr && test(path)) return kWhy;
  if (detail::protectedFilesState.folders.empty()) return std::nullopt;
  const auto folder = IdentityOf(path);
  // Without this return, a missing path would equal a kept folder that is missing as well, since
  // two empty optionals compare equal.
  if (!folder) return std::nullopt;
  for (const std::string& kept : detail::protectedFilesState.folders) {
    if (IdentityOf(kept) == folder) return kWhy;
  }
  return std::nullopt;
}

}  // namespace detail

}  // namespace platform
