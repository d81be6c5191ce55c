/*
 * Reads and replaces files with plain POSIX calls and turns errno into a sentence for the caller.
 * Reading goes in chunks to at most one byte past the limit. Replacing fills a second file beside
 * the target and swaps it in with rename, so a failure before that step leaves the target
 * untouched.
 */
#include "resource/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace resource {

namespace {

std::string Reason() { return std::strerror(errno); }

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write of zero bytes sets no errno, so one is supplied for Reason() to report.
      if (put == 0) errno = EIO;
      return false;
    }
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                                         size_t limit) {
  bytes.clear();
  // With O_NONBLOCK, opening a pipe that has no writer returns at once instead of hanging, and the
  // S_ISREG check below then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return "cannot read " + path + ": " + Reason();
  }
  struct stat status {};
  std::string problem;
  if (::fstat(fd, &status) != 0) {
    problem = Reason();
  } else if (!S_ISREG(status.st_mode)) {
    problem = "not a regular file";
  }
  if (!problem.empty()) {
    ::close(fd);
    return "cannot read " + path + ": " + problem;
  }
  uint8_t chunk[65536];
  while (bytes.size() <= limit) {
    // With a limit of 100,000 the reads ask for 65,536 and then 34,465 bytes, and the loop ends at
    // 100,001.
    const size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
    const ssize_t got = ::read(fd, chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const std::string why = Reason();
      ::close(fd);
      return "cannot read " + path + ": " + why;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return std::nullopt;
}

std::optional<std::string> ReplaceWholeFile(const std::string& path,
                                            const std::vector<uint8_t>& bytes) {
  const std::string fresh = path + ".new";
  if (::unlink(fresh.c_str()) != 0 && errno != ENOENT) {
    return "cannot write " + fresh + ": " + Reason();
  }
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write " + fresh + ": " + Reason();
  bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // The reason is taken now because close and unlink below may change errno.
  std::string why = written ? std::string() : Reason();
  // Close can report a late write error; an earlier failure keeps its own reason.
  if (::close(fd) != 0 && written) {
    written = false;
    why = Reason();
  }
  if (written && ::rename(fresh.c_str(), path.c_str()) != 0) {
    written = false;
    why = Reason();
  }
  if (written) return std::nullopt;
  ::unlink(fresh.c_str());
  return "cannot write " + path + ": " + why;
}

std::optional<std::string> MakeFolders(const std::string& path) {
  // Starting at 1 skips a leading "/": "/a/b" makes "/a", then "/a/b".
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end != path.size() && path[end] != '/') continue;
    const std::string part = path.substr(0, end);
    if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return "cannot make the folder " + part + ": " + Reason();
  }
  // EEXIST is also what mkdir gives for a plain file, so the last part is checked to be a folder.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return "cannot use the folder " + path + ": " + Reason();
  if (!S_ISDIR(status.st_mode)) return "cannot use " + path + ": not a folder";
  return std::nullopt;
}

}  // namespace resource
