// The picture number of the command line: decimal or $ hexadecimal, with
// blanks and a sign before it, within the 32-bit signed range.
#include "viewer/picture_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using viewer::ConvertInteger;

struct ConversionCase {
  std::string text;
  // Empty means the text must be refused, which keeps a refusal apart from the valid number 0 that
  // "-0" gives.
  std::optional<int32_t> value;
};

TEST(ConvertInteger, DecimalHexadecimalSignAndBlanks) {
  // The ends of the range stand beside their neighbours just outside: 2147483648 is refused
  // although -2147483648 is accepted, so the sign has to count in the range check. The last text
  // would not fit 64 bits either.
  const std::vector<ConversionCase> cases = {
      {"7", 7},
      {"150", 150},
      {"007", 7},
      {"   7", 7},
      {"+7", 7},
      {"-1", -1},
      {"-0", 0},
      {"$96", 150},
      {"$0096", 150},
      {"$fF", 255},
      {"  -$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"$7FFFFFFF", 2147483647},
      {"7x", std::nullopt},
      {"7 ", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"$g", std::nullopt},
      {"96$", std::nullopt},
      {"0x10", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const ConversionCase& c : cases) {
    // The quotes make blank and empty texts visible in the failure message.
    EXPECT_EQ(ConvertInteger(c.text), c.value) << "\"" << c.text << "\"";
  }
}

}  // namespace
