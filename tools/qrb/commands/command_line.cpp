/*
 * Sorts a subcommand's words into positional words, switches and values in one pass, then answers
 * questions about them. An unknown option or a missing value fails during construction. The count
 * of positional words and the range of a number are checked only when the command asks.
 */
#include "tools/qrb/commands/command_line.h"

#include <charconv>

#include "tools/qrb/tool_failure.h"

namespace qrb {

CommandLine::CommandLine(const std::vector<std::string>& words, const OptionSet& options) {
  bool optionsEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // An empty word or a lone "-" is positional. As optionsEnded is tested first, a second "--" is
    // positional too.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      positional_.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--help" || options.switches.contains(word)) {
      switches_.insert(word);
    } else if (options.withValue.contains(word)) {
      if (i + 1 == words.size()) throw ToolFailure("option " + word + " needs a value");
      // Takes the next word as it stands, even one with a leading minus, and skips it in the loop.
      // A repeated option keeps its last value.
      values_[word] = words[++i];
    } else {
      throw ToolFailure("unknown option " + word);
    }
  }
}

bool CommandLine::has(const std::string& option) const {
  return switches_.contains(option) || values_.contains(option);
}

uint32_t CommandLine::number(const std::string& option, uint32_t low, uint32_t high,
                             uint32_t fallback) const {
  auto found = values_.find(option);
  if (found == values_.end()) return fallback;
  return ParseNumber(found->second, low, high, option);
}

std::string CommandLine::value(const std::string& option) const {
  auto found = values_.find(option);
  return found == values_.end() ? std::string() : found->second;
}

void CommandLine::expectPositional(size_t min, size_t max) const {
  if (positional_.size() < min) throw ToolFailure("missing arguments (see --help)");
  if (positional_.size() > max) {
    // Index max is the first word too many, since the allowed ones end at max - 1.
    throw ToolFailure("unexpected argument \"" + positional_[max] + "\" (see --help)");
  }
}

uint32_t ParseNumber(const std::string& text, uint32_t low, uint32_t high,
                     const std::string& what) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first non-digit without an error, so "12x" yields 12 and only stop ==
  // end turns it down. A number too big for 32 bits shows up in error instead.
  bool whole = !text.empty() && text[0] != '-' && text[0] != '+' && stop == end;
  if (error != std::errc() || !whole || value < low || value > high) {
    throw ToolFailure(what + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not \"" + text + "\"");
  }
  return value;
}

}  // namespace qrb
