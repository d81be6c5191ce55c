// The arguments of one subcommand: positional words and the options it
// knows. Every mistake is a ToolFailure with the bad-usage exit code.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qrb {

struct OptionSet {
  std::set<std::string> switches{};   // options without a value, such as "--json"
  std::set<std::string> withValue{};  // options followed by a value, such as "--scale"
};

class CommandLine {
 public:
  // Splits the words after the subcommand's name. "--help" is always known;
  // "--" ends the options, so a file name may start with a minus sign.
  CommandLine(const std::vector<std::string>& words, const OptionSet& options);

  bool wantsHelp() const { return has("--help"); }
  bool has(const std::string& option) const;
  const std::vector<std::string>& positional() const { return positional_; }

  // The value of an option given as a whole number in [low, high], or
  // fallback when the option is absent.
  uint32_t number(const std::string& option, uint32_t low, uint32_t high,
                  uint32_t fallback) const;

  // The text of an option given with a value; empty when it is absent.
  std::string value(const std::string& option) const;

  // Fails unless there are from min to max positional words.
  void expectPositional(size_t min, size_t max) const;

 private:
  std::vector<std::string> positional_;
  std::set<std::string> switches_;
  std::map<std::string, std::string> values_;
};

// A whole decimal number in [low, high]; `what` names it in the message.
uint32_t ParseNumber(const std::string& text, uint32_t low, uint32_t high,
                     const std::string& what);

}  // namespace qrb
