// The machine's settings: a window or none, the input script, the frame
// dump, the recording, the mouse, and the headless frame limit. They belong
// to the machine, never to a program (machine.h starts it with them).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

enum class DisplayKind : uint8_t { Window, Headless };

struct MachineSettings {
  DisplayKind display = DisplayKind::Window;
  std::string inputScriptPath{};  // QRB_INPUT; empty for none
  // The script's text, used when no path is set. SettingsFromEnvironment
  // reads the QRB_INPUT file into it and clears the path.
  std::string inputScriptText{};
  std::string dumpPath{};         // QRB_DUMP; empty for none
  std::string recordPath{};       // QRB_RECORD; empty for none
  bool mousePresent = true;       // QRB_MOUSE=none makes it false
  uint32_t maxFrames = 200000;    // QRB_MAX_FRAMES, headless only
  uint16_t windowScale = 0;       // QRB_SCALE; 0 chooses the largest that fits
  // How long a pipe or a FIFO may stay silent before the script counts as
  // unreadable (a FIFO's writer may come later than the program); only
  // tests shorten it.
  std::chrono::milliseconds scriptSilence = std::chrono::seconds(5);
};

// Reads the QRB_ variables. A bad value writes one line naming the variable
// (and the script line) to standard error and ends with exit code 2.
MachineSettings SettingsFromEnvironment();

}  // namespace platform
