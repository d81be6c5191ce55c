// The progress line of a long command: on a terminal (a pseudo-terminal
// here) it comes after the first second and is cleared at the end; on a
// pipe nothing is ever written. The clock is the test's own.
#include "tools/qrb/reports/progress.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace qrb {
namespace {

using namespace std::chrono_literals;

// Both ends of a terminal or a pipe; what was written is read back without
// waiting.
struct Ends {
  int reading = -1;
  int writing = -1;
  ~Ends() {
    close(reading);
    close(writing);
  }
  std::string Take() const {
    std::string text;
    char buffer[256];
    for (;;) {
      const ssize_t n = read(reading, buffer, sizeof buffer);
      if (n <= 0) return text;
      text.append(buffer, static_cast<size_t>(n));
    }
  }
};

void MakeTerminal(Ends& ends) {
  ASSERT_EQ(openpty(&ends.reading, &ends.writing, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(fcntl(ends.reading, F_SETFL, O_NONBLOCK), 0);
}

void MakePipe(Ends& ends) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  ends.reading = fds[0];
  ends.writing = fds[1];
}

class ProgressTest : public ::testing::Test {
 protected:
  Progress::Clock::time_point now_{};
  Progress Make(int descriptor) {
    return Progress("qrb export", 200, "pictures", descriptor, [this] { return now_; });
  }
};

TEST_F(ProgressTest, OnATerminalALineComesAfterASecondAndIsClearedAtTheEnd) {
  Ends terminal;
  MakeTerminal(terminal);
  {
    Progress progress = Make(terminal.writing);
    now_ += 999ms;
    progress.Reached(10);
    EXPECT_EQ(terminal.Take(), "") << "nothing within the first second";
    now_ += 1ms;
    progress.Reached(11);
    EXPECT_EQ(terminal.Take(), "\r\x1b[Kqrb export: 11 of 200 pictures");
    now_ += 50ms;
    progress.Reached(12);
    EXPECT_EQ(terminal.Take(), "") << "redrawn at most ten times a second";
    now_ += 50ms;
    progress.Reached(13);
    EXPECT_EQ(terminal.Take(), "\r\x1b[Kqrb export: 13 of 200 pictures");
  }
  EXPECT_EQ(terminal.Take(), "\r\x1b[K");
}

TEST_F(ProgressTest, OnATerminalACommandWithinASecondShowsNothing) {
  Ends terminal;
  MakeTerminal(terminal);
  {
    Progress progress = Make(terminal.writing);
    now_ += 500ms;
    progress.Reached(200);
  }
  EXPECT_EQ(terminal.Take(), "");
}

TEST_F(ProgressTest, OnAPipeNothingIsWrittenHoweverLong) {
  Ends pipe;
  MakePipe(pipe);
  {
    Progress progress = Make(pipe.writing);
    for (int step = 1; step <= 200; ++step) {
      now_ += 1s;
      progress.Reached(static_cast<size_t>(step));
    }
  }
  EXPECT_EQ(pipe.Take(), "");
}

}  // namespace
}  // namespace qrb
