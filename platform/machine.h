// Starting, configuring and resetting the machine the programs run on.
// The settings belong to the machine, never to a program: a window or none,
// the input script, the frame dump, the recording, the mouse, and the
// headless frame limit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DisplayKind : uint8_t { Window, Headless };

struct MachineSettings {
  DisplayKind display = DisplayKind::Window;
  std::string inputScriptPath;  // QRB_INPUT; empty for none
  // The script's text, used when no path is set. SettingsFromEnvironment
  // reads the QRB_INPUT file into it and clears the path.
  std::string inputScriptText;
  std::string dumpPath;         // QRB_DUMP; empty for none
  std::string recordPath;       // QRB_RECORD; empty for none
  bool mousePresent = true;     // QRB_MOUSE=none makes it false
  uint32_t maxFrames = 200000;  // QRB_MAX_FRAMES, headless only
  uint16_t windowScale = 0;     // QRB_SCALE; 0 chooses the largest that fits
};

// Reads the QRB_ variables. A bad value writes one line naming the variable
// (and the script line) to standard error and ends with exit code 2.
MachineSettings SettingsFromEnvironment();

// Starts the machine for a program: its command line, the name it shows in
// its window title and the settings from the environment.
void StartMachine(int argc, char** argv, std::string_view programName);
// The same with settings and arguments given (tests). Resets first. A
// script that does not parse, or a dump, shot or recording file that
// cannot be written, ends the program as a bad setting does (exit code 2).
void StartMachine(const MachineSettings& settings, const std::vector<std::string>& arguments,
                  std::string_view programName);

// Every part of the machine back to its program-start state, no window open:
// headless on the virtual clock, no script, no dump, a mouse present.
void ResetMachine();

const MachineSettings& CurrentSettings();

// Writes the current frame in the dump format: 64,000 frame bytes without
// the cursor, then 256 colour entries of red, green, blue levels 0 to 63.
bool WriteFrameDump(const std::string& path);
// Writes a 320 x 200 PNG of what a person sees: the frame through the colour
// table, with the mouse cursor where it is shown.
bool WriteFrameShot(const std::string& path);

}  // namespace platform
