#include "platform/files/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

PrivateFolder::PrivateFolder(const std::string& folder) : path_(folder) {
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat status {};
  if (fd_ < 0 || ::fstat(fd_, &status) != 0) {
    problem_ = "cannot open the folder " + folder + ": " + std::strerror(errno);
    return;
  }
  if (status.st_uid != ::geteuid()) {
    problem_ = folder + " belongs to another user (" + std::to_string(status.st_uid) + ")";
    return;
  }
  if ((status.st_mode & S_IWOTH) != 0) {
    problem_ = "others may write in " + folder;
    return;
  }
  if ((status.st_mode & S_IWGRP) != 0) {
    problem_ = "its group may write in " + folder;
    return;
  }
  // Without /proc the folder is named by its path; the link it may be
  // stays where the owner of the folder above it put it.
  const std::string held = "/proc/self/fd/" + std::to_string(fd_);
  struct stat through {};
  if (::stat(held.c_str(), &through) == 0 && through.st_dev == status.st_dev &&
      through.st_ino == status.st_ino) {
    path_ = held;
  }
}

PrivateFolder::~PrivateFolder() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
