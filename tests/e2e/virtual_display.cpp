/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe, and then
 * drives and inspects the windows on it by running short-lived command line tools. The tools find
 * the server through DISPLAY, set from the stored ":N" name. That name stays empty when the server
 * never reported, so Failed() has to be asked before anything else. One counter numbers the log
 * files of the xdotool and import runs, so that later runs do not write over earlier ones. A tool
 * that does not end with code 0 gives an empty result or false.
 */
#include "tests/e2e/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>

#include "tests/e2e/e2e_support.h"

namespace e2e {

namespace {

using std::chrono::milliseconds;

// The display number Xvfb writes to the descriptor once it accepts clients.
std::string ReadDisplayNumber(int descriptor, milliseconds timeout) {
  std::string number;
  // The deadline is fixed once, so a number that arrives in pieces cannot stretch the wait; each
  // poll gets only the time still left.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd ready{descriptor, POLLIN, 0};
    // Zero means the time ran out and a negative result an error, an interrupting signal included;
    // both count as no number.
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
    char buffer[16];
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    // Zero bytes is end of file: no write end is open any more, so the server went away before it
    // finished its report.
    if (got <= 0) return {};
    number.append(buffer, static_cast<size_t>(got));
    // Only the newline proves the number complete: reads of "1" and then "2\n" give "12", where
    // the first read alone would name another display.
    if (number.find('\n') != std::string::npos) {
      return number.substr(0, number.find('\n'));
    }
  }
}

}  // namespace

std::string NoRealWindowReason() {
  std::string missing;
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (FindOnPath(tool).empty()) missing += missing.empty() ? tool : std::string(" and ") + tool;
  }
  if (missing.empty()) return {};
  return missing +
         " not on PATH (Debian packages xvfb and xdotool, which ./test.sh installs "
         "as root): no real window to test in";
}

VirtualDisplay::VirtualDisplay(const std::filesystem::path& logDirectory)
    : logDirectory_(logDirectory) {
  int ready[2];
  // Close-on-exec keeps both ends out of unrelated children. If the pipe fails, name_ stays empty
  // and Failed() is true.
  if (::pipe2(ready, O_CLOEXEC) != 0) return;
  Launch launch;
  // -bs: the server keeps no copy of what other windows cover, as on a
  // desktop without a compositor, so an uncovered window must draw again.
  launch.arguments = {"Xvfb",      "-displayfd", std::to_string(ready[1]),
                      "-screen",   "0",          "1024x768x24",
                      "-nolisten", "tcp",        "-noreset", "-bs"};
  launch.errors = logDirectory_ / "xvfb.log";
  // -displayfd names the descriptor by number, so the child needs it open under that same number.
  launch.inheritedDescriptor = ready[1];
  server_ = std::make_unique<ChildProcess>(launch);
  ::close(ready[1]);
  // The parent's own write end has to be closed before this wait. Were it still open, a server
  // that died early would cause no end of file and the full 15 seconds would pass.
  const std::string number = ReadDisplayNumber(ready[0], milliseconds(15000));
  ::close(ready[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() = default;

void VirtualDisplay::SignalServer(int signal) {
  // kill takes a pid of 0 or less as a process group or many processes, so such a value must not
  // get through.
  if (server_ && server_->Pid() > 0) ::kill(server_->Pid(), signal);
}

std::optional<std::string> VirtualDisplay::Xdotool(const std::vector<std::string>& arguments,
                                                   milliseconds timeout) {
  Launch launch;
  launch.arguments = {"xdotool"};
  launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
  launch.environment = {{"DISPLAY", name_}, {"WAYLAND_DISPLAY", std::nullopt}};
  const std::string call = "xdotool-" + std::to_string(calls_++);
  launch.output = logDirectory_ / (call + ".out");
  launch.errors = logDirectory_ / (call + ".err");
  ChildProcess tool(launch);
  if (tool.WaitForExit(timeout) != 0) return std::nullopt;
  return ReadText(launch.output);
}

std::string VirtualDisplay::WaitForWindow(const std::string& program, milliseconds timeout) {
  // The title is matched as a pattern: "^EditQRB( |$)" accepts "EditQRB" and "EditQRB - stroke"
  // but not "EditQRB2". With --sync xdotool itself waits for a match, so the timeout is what ends
  // a fruitless search.
  const auto found =
      Xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + program + "( |$)"}, timeout);
  if (!found) return {};
  std::istringstream lines(*found);
  std::string window;
  // The search prints one id to a line; when several windows match, the first is taken.
  std::getline(lines, window);
  return window;
}

std::optional<std::string> VirtualDisplay::WindowName(const std::string& window) {
  auto name = Xdotool({"getwindowname", window});
  // xdotool ends the title with a newline, which would defeat callers that test how the title
  // ends.
  if (name && !name->empty() && name->back() == '\n') name->pop_back();
  return name;
}

bool VirtualDisplay::AskToClose(const std::string& window) {
  Launch launch;
  launch.arguments = {"python3", QRB_CLOSE_WINDOW_SCRIPT, window};
  launch.environment = {{"DISPLAY", name_}};
  launch.errors = logDirectory_ / "close-window.err";
  ChildProcess tool(launch);
  return tool.WaitForExit(std::chrono::seconds(5)) == 0;
}

std::optional<WindowGeometry> VirtualDisplay::Geometry(const std::string& window) {
  const auto shell = Xdotool({"getwindowgeometry", "--shell", window});
  if (!shell) return std::nullopt;
  WindowGeometry geometry;
  std::istringstream lines(*shell);
  std::string line;
  while (std::getline(lines, line)) {
    // rfind from position 0 tests for a prefix, so "WIDTH=800" gives 800 and lines with other keys
    // are passed over.
    if (line.rfind("WIDTH=", 0) == 0) geometry.width = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) geometry.height = std::stoi(line.substr(7));
    if (line.rfind("X=", 0) == 0) geometry.x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) geometry.y = std::stoi(line.substr(2));
  }
  // The sizes start at 0, so output without a WIDTH or HEIGHT line ends here too. A position of 0
  // is valid and is not tested.
  if (geometry.width <= 0 || geometry.height <= 0) return std::nullopt;
  return geometry;
}

std::optional<uint32_t> VirtualDisplay::ScreenPixel(int32_t x, int32_t y) {
  Launch launch;
  const std::string call = "import-" + std::to_string(calls_++);
  const std::filesystem::path pixel = logDirectory_ / (call + ".rgb");
  // Cropping the root window reads what the screen shows at that point, whichever window is on
  // top. The rgb: format has no header, so one pixel at depth 8 is three bytes.
  launch.arguments = {"import", "-window", "root", "-crop",
                      "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8",
                      "rgb:" + pixel.string()};
  launch.environment = {{"DISPLAY", name_}};
  launch.errors = logDirectory_ / (call + ".err");
  ChildProcess tool(launch);
  if (tool.WaitForExit(std::chrono::seconds(10)) != 0) return std::nullopt;
  const std::string bytes = ReadText(pixel);
  if (bytes.size() != 3) return std::nullopt;
  // The cast to uint8_t comes first because char may be signed: a byte of 0xFF would otherwise
  // widen to a negative number and set the higher bits. Bytes 12 34 56 (hex) give 0x123456.
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[0])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[1])) << 8 |
         static_cast<uint8_t>(bytes[2]);
}

}  // namespace e2e
