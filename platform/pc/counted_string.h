// A length byte followed by up to 255 characters: the form of every text the
// programs handle. Copied by value, like the strings of the original run-time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

struct CountedString {
  uint8_t length = 0;
  std::array<char, 255> chars{};

  CountedString() = default;
  CountedString(std::string_view text) { Assign(text); }  // NOLINT: implicit by design

  // Keeps at most the first 255 characters.
  void Assign(std::string_view text) {
    length = static_cast<uint8_t>(std::min<size_t>(text.size(), chars.size()));
    std::copy_n(text.begin(), length, chars.begin());
  }
  std::string_view View() const { return {chars.data(), length}; }
  // Character at 1-based position p, as the original addresses them.
  char& At(uint8_t p) { return chars[p - 1]; }
  char At(uint8_t p) const { return chars[p - 1]; }
};

}  // namespace platform
