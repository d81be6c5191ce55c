/*
 * Reads a file up to a limit, replaces one through a temporary beside it, and makes folders. Each
 * function returns nothing on success or one line saying what failed. A replacement is written and
 * finished under the .new name before it takes the real one, so a failed write leaves the old file
 * in place.
 */
#include "resource/recovery/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/durable_file.h"

namespace resource {

namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                                         size_t limit) {
  bytes.clear();
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before the check for a
  // regular file can turn it down.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is a success with no bytes, so callers cannot tell it from an empty one.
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
  // Read straight into the bytes, with room for the length the file has
  // now and a byte more, so that a file that grows is seen to.
  constexpr size_t kChunk = 65536;
  const size_t expected = std::min(static_cast<size_t>(std::max<off_t>(status.st_size, 0)), limit);
  bytes.resize(expected + 1);
  size_t filled = 0;
  // Up to limit + 1 bytes are returned, never cut silently: with limit 24 a 100-byte file gives 25
  // bytes, which tells the caller it is too long. A 10-byte file gets an 11-byte buffer, and the
  // read that returns 0 ends the loop.
  while (filled <= limit) {
    if (filled == bytes.size()) bytes.resize(std::min(filled + kChunk, limit + 1));
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const std::string why = Reason();
      ::close(fd);
      bytes.clear();
      return "cannot read " + path + ": " + why;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  ::close(fd);
  return std::nullopt;
}

std::optional<std::string> ReplaceWholeFile(const std::string& path,
                                            const std::vector<uint8_t>& bytes) {
  const std::string fresh = path + ".new";
  platform::durable::NewFile file;
  if (const int error = file.CreateNamed(fresh, 0600)) {
    return "cannot write " + fresh + ": " + std::strerror(error);
  }
  int error = platform::durable::WriteAll(file.Descriptor(), bytes);
  // Each step runs only if the one before succeeded, so the first error is the one reported.
  if (error == 0) error = file.Finish();
  if (error == 0) error = file.Replace(path);
  if (error == 0) return std::nullopt;
  return "cannot write " + path + ": " + std::strerror(error);
}

std::optional<std::string> MakeFolders(const std::string& path) {
  struct stat there {};
  // A folder already there, or a link to one, is accepted with its mode unchanged; 0700 is only
  // for making.
  if (::stat(path.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) return std::nullopt;
  std::string failed;
  if (const int error = platform::durable::MakeFolders(path, 0700, failed)) {
    return "cannot make the folder " + failed + ": " + std::strerror(error);
  }
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return "cannot use the folder " + path + ": " + Reason();
  if (!S_ISDIR(status.st_mode)) return "cannot use " + path + ": not a folder";
  return std::nullopt;
}

}  // namespace resource
