// The viewer's picture-number conversion against a plain reading of its
// rule: leading blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits, the value within the 32-bit signed range; anything
// else is no number.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "viewer/picture_number.h"

namespace {

std::optional<int32_t> ReferenceConversion(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const bool hex = !text.empty() && text.front() == '$';
  if (hex) text.remove_prefix(1);
  const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (text.empty() || text.find_first_not_of(digits) != std::string_view::npos) return std::nullopt;

  // Leading zeros do not count; more significant digits than a 32-bit
  // magnitude can have is out of range whatever they are.
  const size_t significant = text.find_first_not_of('0');
  if (significant == std::string_view::npos) return 0;
  text.remove_prefix(significant);
  if (text.size() > (hex ? 8u : 10u)) return std::nullopt;
  int64_t magnitude = 0;
  std::from_chars(text.data(), text.data() + text.size(), magnitude, hex ? 16 : 10);
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

std::string Shown(std::optional<int32_t> value) { return value ? std::to_string(*value) : "invalid"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> got = viewer::ConvertInteger(text);
  const std::optional<int32_t> want = ReferenceConversion(text);
  if (got != want) fuzz::Fail("ConvertInteger gives " + Shown(got) + ", the rule " + Shown(want));
  return 0;
}
