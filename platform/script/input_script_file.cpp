#include "platform/script/input_script_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/core/stop_signal.h"
#include "platform/script/input_script.h"

namespace platform::detail {

namespace {

using Monotonic = std::chrono::steady_clock;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// "5 seconds", or "100 ms" for a silence shorter than whole seconds.
std::string DurationText(std::chrono::milliseconds silence) {
  if (silence.count() % 1000 != 0) return std::to_string(silence.count()) + " ms";
  return std::to_string(silence.count() / 1000) + " seconds";
}

// Waits until the descriptor has something to read, at most until the
// deadline. Returns the problem, or nothing when reading may go on.
std::optional<std::string> AwaitText(int fd, Monotonic::time_point deadline,
                                     std::chrono::milliseconds silence) {
  while (true) {
    if (StopRequested()) return "interrupted";
    // Rounded up, so that the wait never ends short of the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Monotonic::now());
    if (left.count() <= 0) {
      return "no text came for " + DurationText(silence);
    }
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready > 0) return std::nullopt;
    if (ready < 0 && errno != EINTR) return std::string(std::strerror(errno));
  }
}

}  // namespace

std::optional<std::string> ReadScriptFile(const std::string& path,
                                          std::chrono::milliseconds silence, std::string& text) {
  text.clear();
  // O_NONBLOCK: the open of a FIFO does not wait for a writer, and a read
  // with no text yet comes back, to wait in poll with a deadline.
  int opened;
  do {
    opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (opened < 0 && errno == EINTR && !StopRequested());
  if (opened < 0) return StopRequested() ? "interrupted" : std::string(std::strerror(errno));
  const Descriptor file(opened);

  std::array<char, 65536> chunk;
  size_t lineLength = 0;
  auto deadline = Monotonic::now() + silence;
  // A FIFO read before its first writer came reads as its end; poll waits
  // for that writer.
  bool mayBeUnwritten = true;
  while (lineLength <= kMaxScriptLineBytes) {
    if (mayBeUnwritten) {
      if (auto problem = AwaitText(file.get(), deadline, silence)) return problem;
    }
    const size_t room = std::min(chunk.size(), kMaxScriptBytes + 1 - text.size());
    const ssize_t got = ::read(file.get(), chunk.data(), room);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR && !StopRequested()) continue;
      if (errno == EINTR) return "interrupted";
      if (errno != EAGAIN) return std::string(std::strerror(errno));
      mayBeUnwritten = true;
      continue;
    }
    mayBeUnwritten = false;
    deadline = Monotonic::now() + silence;
    const std::string_view read(chunk.data(), static_cast<size_t>(got));
    text.append(read);
    if (text.size() > kMaxScriptBytes) {
      return "longer than " + std::to_string(kMaxScriptBytes) + " bytes";
    }
    const size_t lastEnd = read.rfind('\n');
    lineLength = lastEnd == std::string_view::npos ? lineLength + read.size()
                                                   : read.size() - lastEnd - 1;
  }
  return std::nullopt;
}

}  // namespace platform::detail
