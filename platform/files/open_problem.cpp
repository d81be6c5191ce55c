/*
 * Explains a failed open by examining the file afresh, so the answer tells how things stand now
 * and not which error the earlier open met. Each public call first turns the program's name into a
 * host path with MapDosName. The reason is then narrowed step by step: whether the path can be
 * reached, what kind of thing is there, and last which access is refused.
 */
#include "platform/files/open_problem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/dos_name.h"
#include "platform/files/durable_file.h"

namespace platform {

namespace {

std::string Absolute(const std::string& path) {
  // With an error code given, a failure yields an empty path instead of an exception, and the path
  // is then shown as it came.
  std::error_code ignored;
  std::string absolute = std::filesystem::absolute(path, ignored).string();
  return absolute.empty() ? path : absolute;
}

// Whether an open with the flags would be refused for permission now.
bool Refused(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  // Other failures, such as too many open files, say nothing about permission and must not be
  // reported as such.
  return errno == EACCES || errno == EPERM || errno == EROFS;
}

std::string Reason(const std::string& path, FileAccess access) {
  struct stat info {};
  // Links are followed, so a dangling one in an existing folder counts as missing.
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      const std::string folder = std::filesystem::path(path).parent_path().string();
      struct stat above {};
      // A bare name has an empty parent, which means the current folder and needs no look.
      const bool folderThere = folder.empty() || ::stat(folder.c_str(), &above) == 0;
      return folderThere ? "it is missing" : "its folder is missing";
    }
    if (errno == ENOTDIR) return "a folder on its way is not a folder";
    if (errno == EACCES) return "no permission to look in its folder";
    return std::strerror(errno);
  }
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  if (Refused(path, O_RDONLY)) return "no permission to read it";
  // Asked after reading, so a file of mode 0444 passes the first trial and is usually refused
  // here.
  if (access == FileAccess::ReadWrite && Refused(path, O_RDWR)) {
    return "no permission to write it (it is read-only)";
  }
  return "it could not be opened";
}

}  // namespace

OpenProblem DescribeOpenProblem(std::string_view dosName, FileAccess access) {
  const std::string path = MapDosName(dosName);
  return {Absolute(path), Reason(path, access)};
}

bool NamesFolder(std::string_view dosName) {
  struct stat info {};
  return ::stat(MapDosName(dosName).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ShownPath(std::string_view dosName) { return Absolute(MapDosName(dosName)); }

std::optional<FileStart> ReadFileStart(std::string_view dosName, std::span<uint8_t> into) {
  const int fd = ::open(MapDosName(dosName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  FileStart start;
  // The order matters: the kind is checked before reading, so no bytes are taken from a FIFO or a
  // device.
  const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    durable::ReadAt(fd, into, 0, start.got) == 0;
  ::close(fd);
  if (!read) return std::nullopt;
  start.length = static_cast<uint64_t>(info.st_size);
  return start;
}

}  // namespace platform
