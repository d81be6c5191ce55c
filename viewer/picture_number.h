// The picture number of the command line, converted as the run-time converts
// a text to an integer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace viewer {

// Leading blanks are skipped; an optional "+" or "-" follows, then decimal
// digits or "$" and hexadecimal digits (either case). An empty number, any
// other character (trailing blanks included) or a value outside the 32-bit
// signed range gives no value.
std::optional<int32_t> ConvertInteger(std::string_view text);

}  // namespace viewer
