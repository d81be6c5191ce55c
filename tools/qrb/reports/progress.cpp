/*
 * Keeps one status line on a terminal up to date: Reached decides whether a call may draw, Write
 * sends the bytes, and showing_ tells the destructor whether a line is left to erase.
 */
#include "tools/qrb/reports/progress.h"

#include <unistd.h>

#include <utility>

namespace qrb {

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);
constexpr auto kRedraw = std::chrono::milliseconds(100);
// Back to the line's start and erase it.
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

Progress::Progress(std::string what, size_t total, std::string units)
    : Progress(std::move(what), total, std::move(units), STDERR_FILENO, Clock::now) {}

// start_ is set by calling now_, so now_ must stay declared before it in the class.
Progress::Progress(std::string what, size_t total, std::string units, int descriptor,
                   std::function<Clock::time_point()> now)
    : what_(std::move(what)),
      total_(total),
      units_(std::move(units)),
      descriptor_(descriptor),
      terminal_(isatty(descriptor) == 1),
      now_(std::move(now)),
      start_(now_()) {}

Progress::~Progress() {
  if (showing_) Write(kClearLine);
}

void Progress::Reached(size_t done) {
  if (!terminal_) return;
  const Clock::time_point now = now_();
  // The first line waits only for kQuiet, later ones for kRedraw too: calls at 1.00, 1.05 and 1.10
  // seconds draw at the first and third.
  if (now - start_ < kQuiet || (showing_ && now - shown_ < kRedraw)) return;
  Write(kClearLine + what_ + ": " + std::to_string(done) + " of " + std::to_string(total_) +
        " " + units_);
  showing_ = true;
  shown_ = now;
}

void Progress::Write(const std::string& text) const {
  // A terminal that takes no more is no reason to fail the command.
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(descriptor_, text.data() + written, text.size() - written);
    // A short write resumes where it stopped.
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

}  // namespace qrb
