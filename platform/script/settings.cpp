/*
 * Turns the QRB_ environment variables into MachineSettings and the input script into commands.
 * Each step returns the first problem as a line of text, or nothing when all is well;
 * SettingsFromEnvironment runs them in order, prints the problem and exits with status 2. The
 * script passes between the steps as text inside the settings, so that its file is read once and
 * can be parsed again later.
 */
#include "platform/script/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/stop_signal.h"
#include "platform/files/protected_files.h"
#include "platform/script/input_script_file.h"

namespace platform {

namespace detail {

namespace {

// The QRB_SCALE message spells this bound out as 16, so the two change together.
constexpr uint16_t kHighestScale = 16;

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

// Takes digits only, both bounds included. from_chars skips no spaces and takes no sign for an
// unsigned value, and the end check refuses a tail: "12x" stops at the x. A number too large for
// 64 bits comes back as an error, not wrapped.
std::optional<uint64_t> WholeNumber(std::string_view text, uint64_t lowest, uint64_t highest) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}

// One script recording at a time: every `record stop` ends one started
// before it, and no `record start` comes while one is on.
std::optional<std::string> CheckRecordPairs(const std::vector<ScriptCommand>& commands) {
  uint32_t startedOn = 0;
  for (const ScriptCommand& command : commands) {
    const std::string line = "QRB_INPUT: line " + std::to_string(command.line) + ": ";
    if (command.action == ScriptAction::RecordStart && startedOn != 0) {
      return line + "record start while the recording of line " + std::to_string(startedOn) +
             " is on";
    }
    if (command.action == ScriptAction::RecordStop && startedOn == 0) {
      return line + "record stop without a recording on";
    }
    if (command.action == ScriptAction::RecordStart) startedOn = command.line;
    if (command.action == ScriptAction::RecordStop) startedOn = 0;
  }
  return std::nullopt;
}

}  // namespace

// Starts from defaults, so nothing of the caller's earlier settings survives. After a problem,
// settings holds what was read up to there.
std::optional<std::string> ReadSettings(const VariableLookup& lookup, MachineSettings& settings) {
  settings = MachineSettings{};
  // An unset variable and an empty one read alike, and leave the default. The view points into the
  // lookup's own text, so paths are copied into strings before they are kept.
  auto value = [&](const char* name) -> std::string_view {
    const char* text = lookup(name);
    return text == nullptr ? std::string_view() : std::string_view(text);
  };

  const std::string_view display = value("QRB_DISPLAY");
  if (display == "headless") {
    settings.display = DisplayKind::Headless;
  } else if (!display.empty() && display != "window") {
    return "QRB_DISPLAY: unknown value " + Quoted(display) + " (window or headless)";
  }

  const std::string_view mouse = value("QRB_MOUSE");
  if (mouse == "none") {
    settings.mousePresent = false;
  } else if (!mouse.empty()) {
    return "QRB_MOUSE: unknown value " + Quoted(mouse) + " (none)";
  }

  const std::string_view frames = value("QRB_MAX_FRAMES");
  if (!frames.empty()) {
    // The upper bound keeps the cast below from losing bits; 0 is accepted.
    const auto count = WholeNumber(frames, 0, UINT32_MAX);
    if (!count) return "QRB_MAX_FRAMES: " + Quoted(frames) + " is not a number of retraces";
    settings.maxFrames = static_cast<uint32_t>(*count);
  }

  const std::string_view scale = value("QRB_SCALE");
  if (!scale.empty()) {
    const auto factor = WholeNumber(scale, 1, kHighestScale);
    if (!factor) return "QRB_SCALE: " + Quoted(scale) + " is not a whole number from 1 to 16";
    settings.windowScale = static_cast<uint16_t>(*factor);
  }

  settings.dumpPath = std::string(value("QRB_DUMP"));
  if (!settings.dumpPath.empty()) {
    if (auto why = WhyNotWritable(settings.dumpPath)) {
      return "QRB_DUMP: cannot write " + Quoted(settings.dumpPath) + ": " + *why;
    }
  }

  settings.recordPath = std::string(value("QRB_RECORD"));
  if (!settings.recordPath.empty()) {
    if (auto why = WhyNotWritable(settings.recordPath)) {
      return "QRB_RECORD: cannot write " + Quoted(settings.recordPath) + ": " + *why;
    }
  }

  // Only the path is taken here; LoadScriptText reads the file.
  settings.inputScriptPath = std::string(value("QRB_INPUT"));
  return std::nullopt;
}

std::optional<std::string> LoadScriptText(MachineSettings& settings) {
  if (settings.inputScriptPath.empty()) return std::nullopt;
  if (auto why = ReadScriptFile(settings.inputScriptPath, settings.scriptSilence,
                                settings.inputScriptText)) {
    return "QRB_INPUT: cannot read " + Quoted(PrintableText(settings.inputScriptPath)) + ": " +
           *why;
  }
  // An empty path marks the text as loaded: a second call returns at once and leaves
  // inputScriptText alone. After a failed read the path stays.
  settings.inputScriptPath.clear();
  return std::nullopt;
}

// Works from a path not yet read or from text already loaded. commands stays empty unless every
// check passes, and is filled only at the end.
std::optional<std::string> LoadScript(const MachineSettings& settings,
                                      std::vector<ScriptCommand>& commands) {
  commands.clear();
  // A copy, because LoadScriptText changes the settings it is given.
  MachineSettings loaded = settings;
  if (auto problem = LoadScriptText(loaded)) return problem;
  ParsedScript parsed = ParseInputScript(loaded.inputScriptText);
  if (parsed.error) {
    return "QRB_INPUT: line " + std::to_string(parsed.error->line) + ": " + parsed.error->message;
  }
  if (auto problem = CheckRecordPairs(parsed.commands)) return problem;
  for (const ScriptCommand& command : parsed.commands) {
    // One in a protected place is not tried: it fails when it is written.
    if (command.path.empty() || WhyProtected(command.path)) continue;
    if (auto why = WhyNotWritable(command.path)) {
      return "QRB_INPUT: line " + std::to_string(command.line) + ": cannot write " +
             Quoted(PrintableText(command.path)) + ": " + *why;
    }
  }
  commands = std::move(parsed.commands);
  return std::nullopt;
}

}  // namespace detail

MachineSettings SettingsFromEnvironment() {
  MachineSettings settings;
  std::optional<std::string> problem =
      detail::ReadSettings([](const char* name) { return std::getenv(name); }, settings);
  // The script's file is read here once: a pipe gives its text only once.
  if (!problem) problem = detail::LoadScriptText(settings);
  // Filled only to check the script before the run: the commands are dropped on return, and the
  // settings keep the text.
  std::vector<detail::ScriptCommand> commands;
  if (!problem) problem = detail::LoadScript(settings, commands);
  // A stop request while the script was read ends the program before it
  // starts, as it would at its first poll.
  if (detail::StopRequested()) std::exit(0);
  // Comes after the stop check because an interrupted read is a problem too, and would otherwise
  // be printed and end with status 2.
  if (problem) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    std::exit(2);
  }
  return settings;
}

}  // namespace platform
