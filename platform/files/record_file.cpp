#include "platform/files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <span>
#include <string>

#include "platform/core/stop_signal.h"
#include "platform/files/dos_name.h"
#include "platform/files/durable_file.h"
#include "platform/files/protected_files.h"

namespace platform {

namespace {

// The DOS error for a failed open: 3 when a directory on the way is
// missing, 2 when only the file is, 5 for everything the file system
// refuses (a directory named as a file included).
uint16_t OpenError(int error, const std::string& path) {
  switch (error) {
    case ENOENT: {
      const size_t slash = path.find_last_of('/');
      if (slash == std::string::npos) return kErrorFileNotFound;
      struct stat info;
      const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
      const bool parentIsDirectory = ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      return parentIsDirectory ? kErrorFileNotFound : kErrorPathNotFound;
    }
    case ENXIO:  // a socket, or a device with nothing behind it
      return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyFiles;
    default:
      return kErrorAccessDenied;
  }
}

}  // namespace

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordFile::Open(std::string_view dosName, uint16_t recordSize, FileAccess access) {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  const std::string path = MapDosName(dosName);
  // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever if
  // none comes; it is cleared again once the file is known to be a file.
  const int flags = (access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
  int fd;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR && !detail::StopRequested());
  if (fd < 0) {
    SetError(OpenError(errno, path));
    return false;
  }
  struct stat info;
  const bool known = ::fstat(fd, &info) == 0;
  // Only a regular file holds records: a FIFO, a device or a socket under
  // the name is no resource file at all.
  const uint16_t refusal = !known || S_ISDIR(info.st_mode) ? kErrorAccessDenied
                           : !S_ISREG(info.st_mode)        ? kErrorFileNotFound
                                                           : 0;
  const int status = refusal == 0 ? ::fcntl(fd, F_GETFL) : -1;
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    SetError(refusal != 0 ? refusal : kErrorAccessDenied);
    return false;
  }
  // A write beyond the process's file size limit must fail as a write,
  // not end the program with the work unsaved.
  if (access == FileAccess::ReadWrite) std::signal(SIGXFSZ, SIG_IGN);
  // No output of the machine may be written over the file from now on.
  ProtectOpenFile(fd);
  std::error_code ignored;
  path_ = std::filesystem::absolute(path, ignored).string();
  if (path_.empty()) path_ = path;
  fd_ = fd;
  recordSize_ = recordSize;
  access_ = access;
  position_ = 0;
  return true;
}

void RecordFile::Seek(uint32_t record) {
  if (fd_ < 0) {
    SetError(kErrorFileNotOpen);
    return;
  }
  position_ = static_cast<uint64_t>(record) * recordSize_;
}

void RecordFile::Read(void* record) {
  if (fd_ < 0) {
    SetError(kErrorFileNotOpen);
    return;
  }
  size_t done = 0;
  const std::span<uint8_t> bytes(static_cast<uint8_t*>(record), recordSize_);
  if (durable::ReadAt(fd_, bytes, position_, done, detail::StopRequested) != 0) done = 0;
  position_ += done;
  if (done < recordSize_) SetError(kErrorDiskRead);
}

void RecordFile::Write(const void* record) {
  if (fd_ < 0) {
    SetError(kErrorFileNotOpen);
    return;
  }
  if (access_ == FileAccess::ReadOnly) {
    SetError(kErrorAccessDenied);
    return;
  }
  // The length, the write and any undoing happen with other writers kept
  // out, so none of them finds a length another has changed meanwhile.
  const durable::FileLock lock(fd_, detail::StopRequested);
  if (lock.Error() != 0 || !StillNamed()) {
    SetError(kErrorDiskWrite);
    return;
  }
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(record), recordSize_);
  if (durable::RewriteRange(fd_, position_, bytes, false, detail::StopRequested).error != 0) {
    SetError(kErrorDiskWrite);
    return;
  }
  position_ += recordSize_;
}

void RecordFile::Flush() {
  if (fd_ < 0) {
    SetError(kErrorFileNotOpen);
    return;
  }
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) SetError(kErrorDiskWrite);
  // A file removed since the open keeps what was written under no name, so
  // it is lost as soon as the file is closed.
  struct stat info;
  if (::fstat(fd_, &info) == 0 && info.st_nlink == 0) SetError(kErrorDiskWrite);
  if (!StillNamed()) SetError(kErrorDiskWrite);
}

void RecordFile::Close() {
  if (fd_ < 0) {
    SetError(kErrorFileNotOpen);
    return;
  }
  ::close(fd_);
  fd_ = -1;
  position_ = 0;
}

uint32_t RecordFile::WholeRecords() const {
  struct stat info;
  if (fd_ < 0 || recordSize_ == 0 || ::fstat(fd_, &info) != 0) return 0;
  const uint64_t records = static_cast<uint64_t>(info.st_size) / recordSize_;
  return records > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(records);
}

uint16_t RecordFile::TakeError() {
  const uint16_t code = pendingError_;
  pendingError_ = 0;
  return code;
}

// A save into a file that was removed, or replaced by another under its
// name, would go where nobody looks.
bool RecordFile::StillNamed() const {
  struct stat named;
  struct stat open;
  return ::stat(path_.c_str(), &named) == 0 && ::fstat(fd_, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The first error stays pending until it is taken, so the check that comes
// later reports the failure that started the trouble.
void RecordFile::SetError(uint16_t code) {
  if (pendingError_ == 0) pendingError_ = code;
}

}  // namespace platform
