/*
 * Copies the frame and then the colour table into one buffer, and writes that buffer to a new
 * output. The output is put in place only after every byte went and the stream closed without
 * error; otherwise it is dropped.
 */
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/core/stop_signal.h"
#include "platform/files/new_output.h"
#include "platform/recording/frame_files.h"
#include "platform/recording/frame_output.h"

namespace platform {

namespace detail {

void CaptureFrameDump(FrameDump& dump) {
  std::copy_n(VideoSegment(), kFrameSize, dump.begin());
  std::copy_n(ColourTableLevels(), kColourTableBytes, dump.begin() + kFrameSize);
}

bool WriteNewOutput(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  NewOutput output;
  // OpenNewOutput and PlaceNewOutput return something that tests true on failure, hence the
  // inverted checks.
  if (OpenNewOutput(path, output)) return false;
  std::FILE* file = ::fdopen(output.descriptor, "wb");
  if (file == nullptr) {
    ::close(output.descriptor);
    // Without a stream the descriptor is still ours to close; after fdopen succeeds, fclose closes
    // it.
    DropNewOutput(output);
    return false;
  }
  const bool written = write(file);
  // Closed even when write failed, and checked because fclose can be the first to report an error.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    DropNewOutput(output);
    return false;
  }
  return !PlaceNewOutput(output);
}

bool WriteDumpFile(const std::string& path, const FrameDump& dump) {
  // Written past the stream's buffer, so that a signal's interruption of a
  // FIFO's slow reader is taken up again unless the program is to stop.
  return WriteNewOutput(path, [&](std::FILE* file) {
    const int fd = ::fileno(file);
    size_t done = 0;
    while (done < dump.size()) {
      const ssize_t put = ::write(fd, dump.data() + done, dump.size() - done);
      if (put < 0 && errno == EINTR && !StopRequested()) continue;
      if (put <= 0) break;
      done += static_cast<size_t>(put);
    }
    return done == dump.size();
  });
}

}  // namespace detail

bool WriteFrameDump(const std::string& path) {
  detail::FrameDump dump;
  detail::CaptureFrameDump(dump);
  return detail::WriteDumpFile(path, dump);
}

}  // namespace platform
