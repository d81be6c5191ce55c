/*
 * Parses the text in one pass, blanks, sign and radix first and then digit by digit, and gives up
 * at the first character or total that does not fit.
 */
#include "viewer/picture_number.h"

namespace viewer {

namespace {

// The digit's value in the given radix, or none.
std::optional<uint8_t> DigitValue(char c, uint8_t radix) {
  uint8_t value;
  if (c >= '0' && c <= '9') {
    value = static_cast<uint8_t>(c - '0');
  } else if (c >= 'a' && c <= 'f') {
    value = static_cast<uint8_t>(c - 'a' + 10);
  } else if (c >= 'A' && c <= 'F') {
    value = static_cast<uint8_t>(c - 'A' + 10);
  } else {
    return std::nullopt;
  }
  // Letters have become 10 to 15 by now, so this is what rejects "1a" when no "$" came first.
  if (value >= radix) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<int32_t> ConvertInteger(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  uint8_t radix = 10;
  if (at < text.size() && text[at] == '$') {
    radix = 16;
    ++at;
  }
  // Catches an empty text as well as a lone "-" or "$".
  if (at == text.size()) {
    return std::nullopt;
  }
  // The magnitude may reach 2^31 only for the most negative value.
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    const std::optional<uint8_t> digit = DigitValue(text[at], radix);
    if (!digit) {
      return std::nullopt;
    }
    // The limit is checked after every digit, so magnitude enters at 2^31 at most and the product
    // fits in 64 bits.
    magnitude = magnitude * radix + *digit;
    if (magnitude > limit) {
      return std::nullopt;
    }
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace viewer
