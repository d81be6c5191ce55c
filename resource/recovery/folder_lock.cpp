/*
 * Takes an exclusive flock on a file named lock inside the folder, creating it if needed, and
 * holds it for as long as the object lives. The constructor reports failure through the problem
 * text, so a caller has to check that before touching the folder.
 */
#include "resource/recovery/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace resource {

namespace {

constexpr auto kLongestWait = std::chrono::seconds(10);
constexpr auto kLongestPause = std::chrono::milliseconds(100);

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path.push_back('/');
  path += "lock";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    problem_ = "cannot lock " + folder + ": " + std::strerror(errno);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  auto pause = std::chrono::milliseconds(1);
  int error = 0;
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    error = errno;
    // Only a lock held elsewhere or an interrupted call is worth another try; pauses run 1, 2, 4
    // up to 64 ms, then stay at 100.
    if (error != EWOULDBLOCK && error != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLongestPause);
  }
  problem_ = "cannot lock " + folder + ": " +
             (error == EWOULDBLOCK ? std::string("another run held it for 10 s")
                                   : std::string(std::strerror(error)));
  ::close(fd_);
  fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace resource
