// Holding a file's advisory write lock (flock) the way a second writer
// would, and seeing another process wait for it: the kernel lists each
// waiting request in /proc/locks, marked "->", with the file's inode.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace test_support {

class HeldFileLock {
 public:
  explicit HeldFileLock(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0) << file;
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
    struct stat info {};
    ::fstat(fd_, &info);
    inode_ = std::to_string(info.st_ino);
    inode_.insert(inode_.begin(), ':');
    inode_.push_back(' ');
  }
  ~HeldFileLock() {
    Release();
    if (fd_ >= 0) ::close(fd_);
  }
  HeldFileLock(const HeldFileLock&) = delete;
  HeldFileLock& operator=(const HeldFileLock&) = delete;

  int Descriptor() const { return fd_; }
  void Release() { ::flock(fd_, LOCK_UN); }

  // True once some process waits for the lock; false after a minute.
  bool WaitForWaiter() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream locks("/proc/locks");
      for (std::string line; std::getline(locks, line);) {
        if (line.find("-> FLOCK") != std::string::npos && line.find(inode_) != std::string::npos) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  int fd_;
  std::string inode_;
};

}  // namespace test_support
