// Starting, configuring and resetting the machine the programs run on.
// The settings belong to the machine, never to a program: a window or none,
// the input script, the frame dump, the recording, the mouse, and the
// headless frame limit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/machine_settings.h"
#include "platform/files/protected_files.h"
#include "platform/recording/frame_files.h"

namespace platform {

// Starts the machine for a program: its command line, the name it shows in
// its window title, the places its outputs stay out of and the settings
// from the environment. A QRB_DUMP or QRB_RECORD in one of those places is
// a bad setting; a script's output there fails when it is written.
void StartMachine(int argc, char** argv, std::string_view programName,
                  const ProtectedPlaces& protectedPlaces = {});
// The same with settings and arguments given (tests). Resets first. A
// script that does not parse, or a dump, shot or recording file that
// cannot be written, ends the program as a bad setting does (exit code 2).
void StartMachine(const MachineSettings& settings, const std::vector<std::string>& arguments,
                  std::string_view programName, const ProtectedPlaces& protectedPlaces = {});

// Every part of the machine back to its program-start state, no window open:
// headless on the virtual clock, no script, no dump, a mouse present.
void ResetMachine();

}  // namespace platform
