// Arbitrary text as an input script: it parses, or it is refused with a
// message and the number of its first bad line. A parse yields commands in
// order, each from a line of the text and within the screen and buttons.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/pc/display.h"
#include "platform/pc/mouse_driver.h"
#include "platform/script/input_script.h"

namespace {

using platform::detail::ParsedScript;
using platform::detail::ScriptAction;
using platform::detail::ScriptCommand;

// Lines as the parser numbers them: a last line needs no newline.
uint32_t LineCount(std::string_view text) {
  uint32_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  if (!text.empty() && text.back() != '\n') ++lines;
  return lines;
}

// The text of the lines before line n (numbered from 1).
std::string_view LinesBefore(std::string_view text, uint32_t n) {
  size_t end = 0;
  for (uint32_t line = 1; line < n; ++line) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void CheckCommand(const ScriptCommand& command, uint32_t lines) {
  if (command.line < 1 || command.line > lines) fuzz::Fail("a command names a line beyond the text");
  switch (command.action) {
    case ScriptAction::Move:
      if (command.x >= platform::kFrameWidth || command.y >= platform::kFrameHeight) {
        fuzz::Fail("a move leaves the screen");
      }
      break;
    case ScriptAction::Press:
    case ScriptAction::Release:
      if (command.button != platform::kLeftButton && command.button != platform::kRightButton) {
        fuzz::Fail("a button command names no button");
      }
      break;
    case ScriptAction::Dump:
    case ScriptAction::Shot:
      if (command.path.empty() || IsBlank(command.path.front()) || IsBlank(command.path.back())) {
        fuzz::Fail("a file command keeps blanks round its name or has none");
      }
      break;
    case ScriptAction::Key:
      break;
  }
}

void CheckParsed(const ParsedScript& parsed, uint32_t lines) {
  const ScriptCommand* previous = nullptr;
  for (const ScriptCommand& command : parsed.commands) {
    CheckCommand(command, lines);
    if (previous != nullptr &&
        (command.line < previous->line || command.dueRetrace < previous->dueRetrace)) {
      fuzz::Fail("commands out of order");
    }
    previous = &command;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const uint32_t lines = LineCount(text);
  const ParsedScript parsed = platform::detail::ParseInputScript(text);
  if (!parsed.error) {
    CheckParsed(parsed, lines);
    return 0;
  }

  const uint32_t bad = parsed.error->line;
  if (bad < 1 || bad > lines) fuzz::Fail("the error names line " + std::to_string(bad) + " of " + std::to_string(lines));
  if (parsed.error->message.empty()) fuzz::Fail("the error says nothing");
  if (!parsed.commands.empty()) fuzz::Fail("a refused script still has commands");
  // The lines before the one named must parse: it is the first bad line.
  const ParsedScript before = platform::detail::ParseInputScript(LinesBefore(text, bad));
  if (before.error) fuzz::Fail("the error is not on the first bad line");
  CheckParsed(before, bad - 1);
  return 0;
}
