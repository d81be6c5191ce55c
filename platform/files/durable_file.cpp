/*
 * Puts bytes on disk so that a failure leaves the earlier content where it can. A NewFile is
 * created under a name of its own, filled through its descriptor, flushed and closed by Finish,
 * and only then given the target's name by Replace or PlaceWithoutReplacing; until then Drop
 * deletes it. RewriteRange instead changes a file in place and puts the old bytes back on failure.
 * Errors travel as errno values with 0 for success, and a GiveUp callback can end the repeating of
 * interrupted calls.
 */
#include "platform/files/durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <utility>
#include <vector>

namespace platform::durable {

namespace {

// How many names a new file tries: others may be taken by runs going on at
// the same time.
constexpr int kNameAttempts = 100;

// Only EINTR is worth another try; without a callback it is repeated for as long as it comes.
bool TryAgain(int error, GiveUp giveUp) {
  return error == EINTR && (giveUp == nullptr || !giveUp());
}

// Writes at the offset; reached says how many bytes got there.
int WriteAt(int fd, std::span<const uint8_t> bytes, uint64_t offset, size_t& reached,
            GiveUp giveUp) {
  reached = 0;
  while (reached < bytes.size()) {
    const ssize_t put = ::pwrite(fd, bytes.data() + reached, bytes.size() - reached,
                                 static_cast<off_t>(offset + reached));
    if (put < 0) {
      const int error = errno;
      if (TryAgain(error, giveUp)) continue;
      return error;
    }
    // A write that takes nothing and reports no error would keep this loop turning for ever.
    if (put == 0) return EIO;
    reached += static_cast<size_t>(put);
  }
  return 0;
}

// The process id in a new file's name .qrb-PID-N.part; 0 for any other name.
pid_t WriterOf(const char* name) {
  unsigned long pid = 0;
  unsigned long attempt = 0;
  int end = 0;
  // %n does not count in the result, so 2 means both numbers were read. It stores the length
  // matched: ".qrb-812-3.part" sets end to 15, where the name stops. If ".part" does not match,
  // end stays 0 and name[0] is the dot, so the name is refused.
  if (std::sscanf(name, ".qrb-%lu-%lu.part%n", &pid, &attempt, &end) != 2 ||
      name[end] != '\0' || pid == 0 || pid > static_cast<unsigned long>(INT32_MAX)) {
    return 0;
  }
  return static_cast<pid_t>(pid);
}

int Sync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int WriteAll(int fd, std::span<const uint8_t> bytes, GiveUp giveUp) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      const int error = errno;
      if (TryAgain(error, giveUp)) continue;
      return error;
    }
    if (put == 0) return EIO;
    done += static_cast<size_t>(put);
  }
  return 0;
}

// The end of the file is no error: the result is 0 with got below the size asked, so callers must
// look at got too.
int ReadAt(int fd, std::span<uint8_t> bytes, uint64_t offset, size_t& got, GiveUp giveUp) {
  got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::pread(fd, bytes.data() + got, bytes.size() - got,
                                 static_cast<off_t>(offset + got));
    if (read < 0) {
      const int error = errno;
      if (TryAgain(error, giveUp)) continue;
      return error;
    }
    if (read == 0) break;
    got += static_cast<size_t>(read);
  }
  return 0;
}

int MakeFolders(const std::string& path, mode_t mode, std::string& failed) {
  // Starting at 1 keeps a leading slash from counting as an empty component; "a/b" makes "a", then
  // "a/b".
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end != path.size() && path[end] != '/') continue;
    const std::string part = path.substr(0, end);
    if (::mkdir(part.c_str(), mode) == 0 || errno == EEXIST) continue;
    failed = part;
    return errno;
  }
  return 0;
}

// A new name is an entry in its folder, so the folder needs its own fsync to keep it through a
// crash. Failures are not reported.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)Sync(fd);
  ::close(fd);
}

void RemoveLeftoverParts(const std::string& folder) {
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  const int dir = ::dirfd(entries);
  while (const dirent* entry = ::readdir(entries)) {
    const pid_t writer = WriterOf(entry->d_name);
    // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
    // gone; EPERM means it lives under another user.
    if (writer == 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    const int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat status {};
    // A lock still held means some process has the file open, even though the writer named in it
    // is gone.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dir, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(entries);
}

NewFile::~NewFile() { Drop(); }

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {
  // A moved-from string need not be empty, and a path left here would make the other object's Drop
  // delete this file.
  other.path_.clear();
}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
  if (this != &other) {
    Drop();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

int NewFile::CreateNamed(const std::string& name, mode_t mode) {
  Drop();
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) return errno;
  fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd_ < 0) return errno;
  path_ = name;
  return 0;
}

// The temporary file shares the target's folder because rename cannot cross file systems.
int NewFile::CreateBeside(const std::string& target, mode_t mode) {
  Drop();
  const std::string folder = FolderOf(target);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = folder + "/.qrb-" + std::to_string(::getpid()) + "-" +
                             std::to_string(attempt) + ".part";
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_EX | LOCK_NB);
      path_ = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// The caller now has to close the descriptor, and Finish no longer flushes anything; the path
// stays, so Drop still deletes the file.
int NewFile::TakeDescriptor() { return std::exchange(fd_, -1); }

// The copy shares the file offset and the flock, which lasts until the last copy is closed.
int NewFile::ShareDescriptor() const { return ::fcntl(fd_, F_DUPFD_CLOEXEC, 0); }

int NewFile::Finish() {
  if (fd_ < 0) return 0;
  int error = Sync(fd_);
  // The descriptor is given up even when close fails, and an earlier fsync error takes precedence.
  if (::close(std::exchange(fd_, -1)) != 0 && error == 0) error = errno;
  return error;
}

int NewFile::Replace(const std::string& target, bool flushFolder) {
  if (std::rename(path_.c_str(), target.c_str()) != 0) return errno;
  // With the path cleared, Drop cannot touch the renamed file; after a failed rename it still
  // removes the temporary one.
  path_.clear();
  if (flushFolder) FlushFolder(FolderOf(target));
  return 0;
}

int NewFile::PlaceWithoutReplacing(const std::string& target) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    path_.clear();
    FlushFolder(FolderOf(target));
    return 0;
  }
  // These two errors mean that the file system or kernel lacks the flag. link serves instead,
  // since it also fails when the target exists.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (::link(path_.c_str(), target.c_str()) != 0) return errno;
  ::unlink(path_.c_str());
  path_.clear();
  FlushFolder(FolderOf(target));
  return 0;
}

void NewFile::Drop() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

FileLock::FileLock(int fd, GiveUp giveUp) : fd_(fd) {
  while (::flock(fd_, LOCK_EX) != 0) {
    const int error = errno;
    if (TryAgain(error, giveUp)) continue;
    error_ = error;
    return;
  }
}

FileLock::~FileLock() {
  if (error_ == 0) ::flock(fd_, LOCK_UN);
}

Rewrite RewriteRange(int fd, uint64_t offset, std::span<const uint8_t> bytes, bool sync,
                     GiveUp giveUp) {
  Rewrite result;
  struct stat before {};
  if (::fstat(fd, &before) != 0) return {errno, true, true};
  const uint64_t length = static_cast<uint64_t>(before.st_size);
  // Only bytes inside the present length have old content to save: 20 bytes at offset 90 of a
  // 100-byte file give 10.
  const size_t held =
      offset < length ? static_cast<size_t>(std::min<uint64_t>(bytes.size(), length - offset)) : 0;
  std::vector<uint8_t> old(held);
  size_t got = 0;
  if (int error = ReadAt(fd, old, offset, got, giveUp); error != 0 || got < held) {
    return {error != 0 ? error : EIO, true, true};
  }
  size_t reached = 0;
  result.error = WriteAt(fd, bytes, offset, reached, giveUp);
  if (result.error == 0 && sync) result.error = Sync(fd);
  if (result.error == 0) return result;

  struct stat after {};
  bool undone = ::fstat(fd, &after) == 0;
  // Cuts off what the failed write added. If 15 of those 20 bytes arrived, the file shrinks from
  // 105 back to 100 and the 10 saved bytes are restored.
  if (undone && static_cast<uint64_t>(after.st_size) > length) {
    undone = ::ftruncate(fd, static_cast<off_t>(length)) == 0;
  }
  size_t putBack = 0;
  const std::span<const uint8_t> reachedOld(old.data(), std::min(reached, held));
  // No callback here, so a stop request cannot cut the restoring short; the write stands before
  // the && so that it runs even after a failed truncate.
  undone = WriteAt(fd, reachedOld, offset, putBack, nullptr) == 0 && undone;
  if (sync) undone = Sync(fd) == 0 && undone;
  result.undone = undone;
  return result;
}

}  // namespace platform::durable
