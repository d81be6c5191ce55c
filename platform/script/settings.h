// The machine's settings from QRB_ variables, and the checks that refuse a
// bad value before the program starts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/machine_settings.h"
#include "platform/files/new_output.h"
#include "platform/script/input_script.h"

namespace platform::detail {

// Looks a variable up; nullptr when it is not set.
using VariableLookup = std::function<const char*(const char*)>;

// Fills settings from the variables. Returns the one line that says what
// is wrong ("QRB_SCALE: ..."), or nothing when every value is good.
std::optional<std::string> ReadSettings(const VariableLookup& lookup, MachineSettings& settings);

// Reads the file of inputScriptPath into inputScriptText and clears the
// path, so that the text is used from then on. Returns the problem line
// ("QRB_INPUT: cannot read 'x': ...") or nothing; nothing to do without a path.
std::optional<std::string> LoadScriptText(MachineSettings& settings);

// Parses the script of the settings (its file, else its text) and checks
// that its dump, shot and recording files can be written (those of
// protected files are left to fail when written) and that its recordings
// start before they stop. Returns the problem line
// ("QRB_INPUT: line 3: unknown command 'jump'") or nothing.
std::optional<std::string> LoadScript(const MachineSettings& settings,
                                      std::vector<ScriptCommand>& commands);

}  // namespace platform::detail
