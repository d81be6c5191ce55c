// Limits how large a file may grow, for this process and every program it
// starts while the limit lives; the old soft limit comes back at the end.
#pragma once

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

namespace test_support {

class FileSizeLimit {
 public:
  // Who meets the limit: programs started meanwhile keep their own signal
  // actions; writes of this test itself must fail instead of ending it.
  enum class Writer { StartedPrograms, ThisProcess };

  explicit FileSizeLimit(rlim_t bytes, Writer writer = Writer::StartedPrograms) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    if (writer == Writer::ThisProcess) {
      savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
      restoreSignal_ = true;
    }
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    if (restoreSignal_) std::signal(SIGXFSZ, savedSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
  bool restoreSignal_ = false;
};

}  // namespace test_support
