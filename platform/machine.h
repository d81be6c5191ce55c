// Starting, configuring and resetting the machine the programs run on.
// The settings belong to the machine, never to a program: a window or none,
// the input script, the frame dump, the recording, the mouse, and the
// headless frame limit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine_settings.h"
#include "platform/recording/frame_files.h"

namespace platform {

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

}  // namespace platform
