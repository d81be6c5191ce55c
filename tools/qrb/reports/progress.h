// How far a long command has got, for a person watching a terminal: one
// line on standard error, shown once the command has run for a second,
// rewritten in place and cleared when the command ends. A command that
// ends within the second, or whose standard error is no terminal (a file,
// a pipe, a script's log), shows nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace qrb {

class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  // "WHAT: N of TOTAL UNITS" on standard error.
  Progress(std::string what, size_t total, std::string units);
  // The same on the descriptor, with the time from now (tests).
  Progress(std::string what, size_t total, std::string units, int descriptor,
           std::function<Clock::time_point()> now);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `done` of the total are finished.
  void Reached(size_t done);

 private:
  void Write(const std::string& text) const;

  std::string what_;
  size_t total_;
  std::string units_;
  int descriptor_;
  bool terminal_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_;
  Clock::time_point shown_{};
  bool showing_ = false;
};

}  // namespace qrb
