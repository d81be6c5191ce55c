// A private X display for one test: an Xvfb server that picks a display
// number no one else uses and says which, and xdotool to play the person at
// its keyboard and mouse.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace e2e {

using test_support::ChildProcess;
using test_support::FindOnPath;
using test_support::Launch;

// Empty when Xvfb and xdotool are on PATH; otherwise what is missing, as
// the message of a skipped test.
std::string NoRealWindowReason();

struct WindowGeometry {
  int32_t width = 0;
  int32_t height = 0;
  // The window's top left corner on the screen.
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const WindowGeometry&) const = default;
};

class VirtualDisplay {
 public:
  // Starts Xvfb with one 1024 x 768 screen. Failed() says whether it came up.
  explicit VirtualDisplay(const std::filesystem::path& logDirectory);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Failed() const { return name_.empty(); }
  // Ends the server, as when a person's X session goes away; every client's
  // connection breaks.
  void StopServer() { server_.reset(); }
  // Sends the server a signal and returns at once, as `kill` does.
  void SignalServer(int signal);
  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

  // Runs xdotool with the arguments, waiting at most the time; its standard
  // output when it ended with code 0, none otherwise.
  std::optional<std::string> Xdotool(const std::vector<std::string>& arguments,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // The id of the visible window whose title is the program's name, alone
  // or followed by a blank and more, once it shows; empty when none showed
  // in time.
  std::string WaitForWindow(const std::string& program, std::chrono::milliseconds timeout);
  // The window's title as the X server has it.
  std::optional<std::string> WindowName(const std::string& window);
  // Asks the window to close, as its close button does; false when the
  // message could not be sent.
  bool AskToClose(const std::string& window);
  std::optional<WindowGeometry> Geometry(const std::string& window);
  // The colour of one pixel of the screen as 0xRRGGBB, read with
  // ImageMagick's import; none when that fails.
  std::optional<uint32_t> ScreenPixel(int32_t x, int32_t y);

 private:
  std::filesystem::path logDirectory_;
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
  int calls_ = 0;
};

}  // namespace e2e
