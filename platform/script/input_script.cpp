/*
 * Parses a script text into one flat list of timed commands and plays that list back by retrace
 * count. ParseInputScript cuts the text into lines and gives each one that holds a command to a
 * new LineParser, which appends to the shared list and moves the shared due time on. The first
 * problem empties the list and ends the parse, so a caller gets either the whole script or an
 * error. ScriptPlayer then walks its list once from front to back and relies on the due times
 * never falling.
 */
#include "platform/script/input_script.h"

#include <charconv>

#include "platform/pc/display.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/pc_keys.h"

namespace platform::detail {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits off the first blank-separated word.
std::string_view TakeWord(std::string_view& text) {
  // Blanks go first, so an empty word tells the caller that nothing else was left.
  text = TrimBlanks(text);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

std::optional<uint64_t> WholeNumber(std::string_view word, uint64_t highest) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character that is no digit, so the end test is what refuses 12x.
  // A sign or a leading blank fails as well, and a number too large for 64 bits comes back as an
  // error.
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || value > highest) {
    return std::nullopt;
  }
  return value;
}

std::optional<uint16_t> ButtonNamed(std::string_view word) {
  if (word == "left") return kLeftButton;
  if (word == "right") return kRightButton;
  return std::nullopt;
}

// One line's parse: appends its commands, or says what is wrong with it.
class LineParser {
 public:
  LineParser(std::vector<ScriptCommand>& out, uint64_t& due, uint32_t line)
      : out_(out), due_(due), line_(line) {}

  std::optional<std::string> Parse(std::string_view text) {
    std::string_view rest = text;
    const std::string_view word = TakeWord(rest);
    if (word == "wait") return Wait(rest);
    if (word == "key") return Key(rest);
    // Type gets the original text and not rest, because TakeWord has already trimmed the blanks at
    // the end of rest, and those are to be typed. Only blanks can stand before the command word,
    // so the first match of find is that word.
    if (word == "type") return Type(text.substr(text.find("type") + 4));
    if (word == "move") return Move(rest);
    if (word == "down") return Button(rest, ScriptAction::Press, "down");
    if (word == "up") return Button(rest, ScriptAction::Release, "up");
    if (word == "click") return Click(rest);
    if (word == "dump") return File(rest, ScriptAction::Dump, "dump");
    if (word == "shot") return File(rest, ScriptAction::Shot, "shot");
    if (word == "title") return File(rest, ScriptAction::Title, "title");
    if (word == "record") return Record(rest);
    return "unknown command '" + PrintableText(word) + "'";
  }

 private:
  // The reference holds only until the next Add, since emplace_back may move the whole list. Click
  // therefore fills in its move before it adds the press.
  ScriptCommand& Add(ScriptAction action) {
    ScriptCommand& command = out_.emplace_back();
    command.dueRetrace = due_;
    command.line = line_;
    command.action = action;
    return command;
  }

  static std::optional<std::string> NothingMore(std::string_view rest) {
    const std::string_view extra = TrimBlanks(rest);
    if (extra.empty()) return std::nullopt;
    return "unexpected '" + PrintableText(extra) + "' at the end";
  }

  std::optional<std::string> Wait(std::string_view rest) {
    const std::string_view word = TakeWord(rest);
    const auto count = WholeNumber(word, UINT32_MAX);
    if (!count) return "wait needs a number of retraces, not '" + PrintableText(word) + "'";
    if (auto extra = NothingMore(rest)) return extra;
    // Waits add up and leave no command behind: wait 10 and then wait 5 make the next command due
    // at 15. One wait is at most UINT32_MAX while the sum has 64 bits, so wrapping would take
    // billions of the longest waits.
    due_ += *count;
    return std::nullopt;
  }

  std::optional<std::string> Key(std::string_view rest) {
    const std::string_view word = TakeWord(rest);
    if (word.empty()) return "key needs a character or a key name";
    if (auto extra = NothingMore(rest)) return extra;
    // The length decides the lookup: one character is taken as itself, anything longer as a key
    // name such as Esc.
    const auto key = word.size() == 1 ? KeyForCharacter(word.front()) : KeyForName(word);
    if (!key) return "unknown key '" + PrintableText(word) + "'";
    Add(ScriptAction::Key).key = *key;
    return std::nullopt;
  }

  // The text is the rest of the line after the one blank that follows the
  // command word, blanks included.
  std::optional<std::string> Type(std::string_view afterWord) {
    // Removes a single blank, so three spaces before x leave two spaces and the x to be typed.
    if (!afterWord.empty() && IsBlank(afterWord.front())) afterWord.remove_prefix(1);
    if (afterWord.empty()) return "type needs text";
    for (char c : afterWord) {
      const auto key = KeyForCharacter(c);
      // Keys already added for earlier characters stay in the list here; ParseInputScript throws
      // them away with the rest. The cast keeps a byte above 127 from being reported as a negative
      // number.
      if (!key) return "character " + std::to_string(static_cast<uint8_t>(c)) + " cannot be typed";
      Add(ScriptAction::Key).key = *key;
    }
    return std::nullopt;
  }

  std::optional<std::string> Point(std::string_view& rest, const char* command, uint16_t& x,
                                   uint16_t& y) {
    // rest is taken by reference, so the caller's NothingMore sees only what follows Y.
    const std::string_view xWord = TakeWord(rest);
    const std::string_view yWord = TakeWord(rest);
    const auto px = WholeNumber(xWord, kFrameWidth - 1);
    const auto py = WholeNumber(yWord, kFrameHeight - 1);
    // Has to come before the range tests: WholeNumber also fails on an empty word, and the message
    // would then complain about '' instead of naming what is missing.
    if (xWord.empty() || yWord.empty()) return std::string(command) + " needs X and Y";
    if (!px) return "X must be 0 to 319, not '" + PrintableText(xWord) + "'";
    if (!py) return "Y must be 0 to 199, not '" + PrintableText(yWord) + "'";
    x = static_cast<uint16_t>(*px);
    y = static_cast<uint16_t>(*py);
    return std::nullopt;
  }

  std::optional<std::string> Move(std::string_view rest) {
    uint16_t x = 0;
    uint16_t y = 0;
    if (auto problem = Point(rest, "move", x, y)) return problem;
    if (auto extra = NothingMore(rest)) return extra;
    ScriptCommand& command = Add(ScriptAction::Move);
    command.x = x;
    command.y = y;
    return std::nullopt;
  }

  std::optional<std::string> Button(std::string_view rest, ScriptAction action,
                                    const char* command) {
    const std::string_view word = TakeWord(rest);
    const auto button = ButtonNamed(word);
    if (!button) return std::string(command) + " needs left or right";
    if (auto extra = NothingMore(rest)) return extra;
    Add(action).button = *button;
    return std::nullopt;
  }

  std::optional<std::string> Click(std::string_view rest) {
    const auto button = ButtonNamed(TakeWord(rest));
    if (!button) return "click needs left or right, then X and Y";
    uint16_t x = 0;
    uint16_t y = 0;
    if (auto problem = Point(rest, "click", x, y)) return problem;
    if (auto extra = NothingMore(rest)) return extra;
    ScriptCommand& move = Add(ScriptAction::Move);
    move.x = x;
    move.y = y;
    Add(ScriptAction::Press).button = *button;
    // The shared due time stays raised after the click. A click at retrace 10 moves and presses at
    // 10 and releases at 11, and a command on the next line is due at 11 too, after the release.
    due_ += 1;
    Add(ScriptAction::Release).button = *button;
    return std::nullopt;
  }

  std::optional<std::string> File(std::string_view rest, ScriptAction action, const char* command) {
    // Everything up to the end of the line is the path, so a file name may hold blanks and there
    // is no NothingMore test.
    const std::string_view path = TrimBlanks(rest);
    if (path.empty()) return std::string(command) + " needs a file name";
    Add(action).path = std::string(path);
    return std::nullopt;
  }

  // `record start FILE` or `record stop`.
  std::optional<std::string> Record(std::string_view rest) {
    const std::string_view word = TakeWord(rest);
    if (word == "start") return File(rest, ScriptAction::RecordStart, "record start");
    if (word != "stop") return "record needs start FILE or stop";
    if (auto extra = NothingMore(rest)) return extra;
    Add(ScriptAction::RecordStop);
    return std::nullopt;
  }

  std::vector<ScriptCommand>& out_;
  uint64_t& due_;
  uint32_t line_;
};

}  // namespace

ParsedScript ParseInputScript(std::string_view text) {
  ParsedScript parsed;
  uint64_t due = 0;
  uint32_t line = 0;
  while (!text.empty()) {
    // Counted before any line is skipped, so numbers in messages match the file, and the first
    // line is 1.
    ++line;
    const size_t end = text.find('\n');
    // For a last line without a line end, end is npos and substr takes all that is left.
    std::string_view content = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    if (content.size() > kMaxScriptLineBytes) {
      parsed.commands.clear();
      parsed.error = ScriptError{line, "longer than " + std::to_string(kMaxScriptLineBytes) + " bytes"};
      return parsed;
    }
    const std::string_view trimmed = TrimBlanks(content);
    // '#' starts a comment only as the first character that is not blank; further on it belongs to
    // the command, so it can be typed.
    if (trimmed.empty() || trimmed.front() == '#') continue;
    LineParser parser(parsed.commands, due, line);
    if (auto problem = parser.Parse(content)) {
      parsed.commands.clear();
      parsed.error = ScriptError{line, *problem};
      return parsed;
    }
  }
  return parsed;
}

void ScriptPlayer::Load(std::vector<ScriptCommand> commands) {
  commands_ = std::move(commands);
  next_ = 0;
}

uint32_t ScriptPlayer::PlayDue(uint64_t retraces,
                               const std::function<void(const ScriptCommand&)>& apply) {
  uint32_t played = 0;
  // A late call catches up: with commands due at 3, 5 and 9, a count of 6 plays two and leaves the
  // third.
  while (next_ < commands_.size() && commands_[next_].dueRetrace <= retraces) {
    // next_ moves on before apply runs, so Finished called from within apply already counts this
    // command. The reference points into commands_, so apply must not call Load.
    apply(commands_[next_++]);
    ++played;
  }
  return played;
}

}  // namespace platform::detail
