// The input script: a text of timed commands that stands in for a person at
// the keyboard and mouse. The parser turns it into primitive commands, each
// due at a retrace count; the player hands them out as retraces pass.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/printable_text.h"
#include "platform/pc/keyboard.h"

namespace platform::detail {

enum class ScriptAction : uint8_t { Key, Move, Press, Release, Dump, Shot, Title, RecordStart,
                                    RecordStop };

struct ScriptCommand {
  uint64_t dueRetrace = 0;  // retraces since program start before it applies
  uint32_t line = 0;        // where it stands in the script
  ScriptAction action = ScriptAction::Key;
  BiosKey key{};            // Key
  uint16_t x = 0;           // Move: frame pixel
  uint16_t y = 0;
  uint16_t button = 0;      // Press, Release: kLeftButton or kRightButton
  std::string path;         // Dump, Shot, Title, RecordStart
};

struct ScriptError {
  uint32_t line;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;   // in order, due retraces rising
  std::optional<ScriptError> error;      // set when the text does not parse
};

// The longest line a script may have, its line end not counted.
inline constexpr size_t kMaxScriptLineBytes = 65536;

// `click` becomes move, press and release, the release one retrace later;
// `type` becomes one Key a character. A line longer than
// kMaxScriptLineBytes is an error. Messages quote the script's bytes with
// every byte outside printable ASCII written as \xNN.
ParsedScript ParseInputScript(std::string_view text);

class ScriptPlayer {
 public:
  void Load(std::vector<ScriptCommand> commands);
  // Applies, in order, every command due by the given retrace count and
  // returns how many there were.
  uint32_t PlayDue(uint64_t retraces, const std::function<void(const ScriptCommand&)>& apply);
  bool Finished() const { return next_ >= commands_.size(); }
  // The retrace count the next command is due at; none when all are played.
  std::optional<uint64_t> NextDue() const {
    if (Finished()) return std::nullopt;
    return commands_[next_].dueRetrace;
  }

 private:
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
};

}  // namespace platform::detail
