#include "platform/files/new_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/protected_files.h"

namespace platform::detail {

namespace {

// A FIFO, a device or a socket, also behind a symbolic link: written
// directly. A regular file, a link to one, a dangling link or nothing at
// the name gets a new file.
bool WrittenDirectly(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Opens for writing without waiting for a FIFO's reader; -1 (errno set).
int OpenDirectly(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Why the thing at the name may not be replaced: a directory, or a file
// this user may not write.
std::optional<std::string> WhyNotReplaced(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return std::string(std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode)) return std::string(std::strerror(EISDIR));
  if (S_ISREG(info.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return std::string(std::strerror(errno));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> OpenNewOutput(const std::string& path, NewOutput& output) {
  output = NewOutput{};
  output.path = path;
  if (auto why = WhyProtected(path)) return why;
  if (WrittenDirectly(path)) {
    output.descriptor = OpenDirectly(path);
    if (output.descriptor < 0) return std::string(std::strerror(errno));
    return std::nullopt;
  }
  if (auto why = WhyNotReplaced(path)) return why;
  if (const int error = output.temporary.CreateBeside(path, 0666)) {
    return std::string(std::strerror(error));
  }
  output.descriptor = output.temporary.ShareDescriptor();
  if (output.descriptor >= 0) return std::nullopt;
  const int error = errno;
  DropNewOutput(output);
  return std::string(std::strerror(error));
}

std::optional<std::string> PlaceNewOutput(NewOutput& output) {
  if (output.temporary.Path().empty()) return std::nullopt;
  std::optional<std::string> why = WhyProtected(output.path);
  if (!why) why = WhyNotReplaced(output.path);
  int error = 0;
  if (!why) error = output.temporary.Finish();
  if (!why && error == 0) error = output.temporary.Replace(output.path);
  if (!why && error != 0) why = std::strerror(error);
  if (why) DropNewOutput(output);
  return why;
}

void DropNewOutput(NewOutput& output) { output.temporary.Drop(); }

std::optional<std::string> WhyNotWritable(const std::string& path) {
  if (auto why = WhyProtected(path)) return why;
  if (WrittenDirectly(path)) {
    const int fd = OpenDirectly(path);
    if (fd < 0) return std::string(std::strerror(errno));
    ::close(fd);
    return std::nullopt;
  }
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
    // The name itself, as the first error a write would meet there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::string(std::strerror(errno));
    ::close(fd);
    ::unlink(path.c_str());
    return std::nullopt;
  }
  if (auto why = WhyNotReplaced(path)) return why;
  durable::NewFile trial;
  if (const int error = trial.CreateBeside(path, 0666)) return std::string(std::strerror(error));
  return std::nullopt;
}

}  // namespace platform::detail
