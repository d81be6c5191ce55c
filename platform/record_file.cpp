#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/dos_name.h"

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
  const int flags = (access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  int fd;
  do {
    fd = ::open(path.c_str(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetError(OpenError(errno, path));
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    SetError(kErrorAccessDenied);
    return false;
  }
  // A write beyond the process's file size limit must fail as a write,
  // not end the program with the work unsaved.
  if (access == FileAccess::ReadWrite) std::signal(SIGXFSZ, SIG_IGN);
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
  auto* bytes = static_cast<uint8_t*>(record);
  size_t done = 0;
  while (done < recordSize_) {
    const ssize_t got = ::pread(fd_, bytes + done, recordSize_ - done,
                                static_cast<off_t>(position_ + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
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
  struct stat before;
  const bool sizeKnown = ::fstat(fd_, &before) == 0;
  const auto* bytes = static_cast<const uint8_t*>(record);
  size_t done = 0;
  while (done < recordSize_) {
    const ssize_t put = ::pwrite(fd_, bytes + done, recordSize_ - done,
                                 static_cast<off_t>(position_ + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  position_ += done;
  if (done < recordSize_) {
    // A write cut short beyond the old end would leave part of a record
    // behind; the file goes back to its whole records.
    struct stat after;
    if (sizeKnown && ::fstat(fd_, &after) == 0 && after.st_size > before.st_size) {
      (void)::ftruncate(fd_, before.st_size);
    }
    SetError(kErrorDiskWrite);
  }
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

// The first error stays pending until it is taken, so the check that comes
// later reports the failure that started the trouble.
void RecordFile::SetError(uint16_t code) {
  if (pendingError_ == 0) pendingError_ = code;
}

}  // namespace platform
