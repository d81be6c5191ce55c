#include "platform/files/new_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/files/protected_files.h"

namespace platform::detail {

namespace {

// Links followed at most when looking for a descriptor, as the kernel does.
constexpr int kMostLinks = 40;

// The folders this process's descriptors are named in: /proc/PID/fd and
// each thread's /proc/PID/task/TID/fd (/proc/self, /proc/thread-self and
// /dev/fd lead there).
bool OwnDescriptorFolder(const std::string& folder) {
  const std::string own = "/proc/" + std::to_string(::getpid());
  if (folder == own + "/fd") return true;
  const std::string task = own + "/task/";
  if (folder.size() <= task.size() + 3 || folder.compare(0, task.size(), task) != 0 ||
      folder.compare(folder.size() - 3, 3, "/fd") != 0) {
    return false;
  }
  const std::string_view thread =
      std::string_view(folder).substr(task.size(), folder.size() - 3 - task.size());
  return thread.find_first_not_of("0123456789") == std::string_view::npos;
}

// The descriptor the name is in one of those folders; -1 when it is not.
int DescriptorIn(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return -1;
  const std::string_view name = std::string_view(path).substr(slash + 1);
  int descriptor = -1;
  std::from_chars(name.data(), name.data() + name.size(), descriptor);
  if (descriptor < 0 || name != std::to_string(descriptor)) return -1;
  char folder[PATH_MAX];
  if (::realpath(durable::FolderOf(path).c_str(), folder) == nullptr) return -1;
  return OwnDescriptorFolder(folder) ? descriptor : -1;
}

// The descriptor of this process the name leads to, itself or through
// symbolic links (/dev/stdout to /proc/self/fd/1): the caller's own
// output, such as the shell's redirection; -1 when it leads to none.
int OwnDescriptorNamed(const std::string& path) {
  std::string current = path;
  for (int link = 0; link <= kMostLinks; ++link) {
    if (const int descriptor = DescriptorIn(current); descriptor >= 0) return descriptor;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
    if (length <= 0) return -1;
    target[length] = '\0';
    current = target[0] == '/' ? std::string(target) : durable::FolderOf(current) + "/" + target;
  }
  return -1;
}

// Why the descriptor cannot take an output, or nothing: one not open for
// writing, or a file of a protected folder (the program's own hold on a
// recovery folder's file, say).
std::optional<std::string> WhyNotWritableDescriptor(int descriptor) {
  const int status = ::fcntl(descriptor, F_GETFL);
  if (status < 0) return std::string(std::strerror(errno));
  if ((status & O_ACCMODE) == O_RDONLY) return std::string(std::strerror(EBADF));
  const std::string name = "/proc/self/fd/" + std::to_string(descriptor);
  char file[PATH_MAX];
  const ssize_t length = ::readlink(name.c_str(), file, sizeof file - 1);
  if (length <= 0 || file[0] != '/') return std::nullopt;
  file[length] = '\0';
  if (WhyProtectedFolder(durable::FolderOf(file))) {
    return std::string("it is in the recovery folder of kept pictures");
  }
  return std::nullopt;
}

// A FIFO, a device or a socket, also behind a symbolic link: written
// directly. A regular file, a link to one, a dangling link or nothing at
// the name gets a new file.
bool WrittenDirectly(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return false;
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// A FIFO, also behind a symbolic link.
bool IsFifo(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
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
  if (const int descriptor = OwnDescriptorNamed(path); descriptor >= 0) {
    if (auto why = WhyNotWritableDescriptor(descriptor)) return why;
    // A copy of it, so that the writer may close what it writes through.
    output.descriptor = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (output.descriptor < 0) return std::string(std::strerror(errno));
    return std::nullopt;
  }
  if (WrittenDirectly(path)) {
    output.descriptor = OpenDirectly(path);
    if (output.descriptor < 0) return std::string(std::strerror(errno));
    return std::nullopt;
  }
  if (auto why = WhyNoFileIsMadeIn(durable::FolderOf(path))) return why;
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

std::optional<std::string> WhyNoFileIsMadeIn(const std::string& folder) {
  char real[PATH_MAX];
  if (::realpath(folder.c_str(), real) == nullptr) return std::nullopt;
  const std::string_view found(real);
  if (found == "/dev" || found.starts_with("/dev/")) {
    return std::string("no file is made in /dev, the system's devices");
  }
  return std::nullopt;
}

std::optional<std::string> WhyNotWritable(const std::string& path) {
  if (auto why = WhyProtected(path)) return why;
  if (const int descriptor = OwnDescriptorNamed(path); descriptor >= 0) {
    return WhyNotWritableDescriptor(descriptor);
  }
  if (IsFifo(path)) {
    // Opened and closed, a FIFO would tell its reader the output ended
    // before the output came; its reader is needed only when it is written.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return std::string(std::strerror(errno));
    }
    return std::nullopt;
  }
  if (WrittenDirectly(path)) {
    const int fd = OpenDirectly(path);
    if (fd < 0) return std::string(std::strerror(errno));
    ::close(fd);
    return std::nullopt;
  }
  if (auto why = WhyNoFileIsMadeIn(durable::FolderOf(path))) return why;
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
