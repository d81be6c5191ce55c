/*
 * Copies the frame and colour table into one array, then writes that array to a path. Success
 * means that every byte was taken and the close succeeded too.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/frame_output.h"
#include "platform/machine.h"
#include "platform/stop_signal.h"

namespace platform {

namespace detail {

void CaptureFrameDump(FrameDump& dump) {
  std::copy_n(VideoSegment(), kFrameSize, dump.begin());
  std::copy_n(ColourTableLevels(), kColourTableBytes, dump.begin() + kFrameSize);
}

int OpenOutputFile(const std::string& path) {
  // A FIFO with no reader fails at once instead of waiting for one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return -1;
  const int status = ::fcntl(fd, F_GETFL);
  // Back to blocking mode, so that a write to a full FIFO waits for its reader instead of failing
  // with EAGAIN.
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteDumpFile(const std::string& path, const FrameDump& dump) {
  const int fd = OpenOutputFile(path);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < dump.size()) {
    const ssize_t put = ::write(fd, dump.data() + done, dump.size() - done);
    // A signal alone does not end the dump; one that came with a stop request does.
    if (put < 0 && errno == EINTR && !StopRequested()) continue;
    if (put <= 0) break;
    // A write may take fewer bytes than offered, so the next one starts where it ended.
    done += static_cast<size_t>(put);
  }
  const bool closed = ::close(fd) == 0;
  return closed && done == dump.size();
}

}  // namespace detail

bool WriteFrameDump(const std::string& path) {
  detail::FrameDump dump;
  detail::CaptureFrameDump(dump);
  return detail::WriteDumpFile(path, dump);
}

}  // namespace platform
