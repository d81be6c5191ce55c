// Reading the input script's file. A script comes from a file, a pipe or a
// FIFO, and its reading is bounded in size and in time, so that no file
// under QRB_INPUT can hang the program or exhaust its memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace platform::detail {

// The longest script the machine takes: about three million retraces of
// busy input.
inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// Reads the whole script into text, or says why it cannot: the system's
// reason, `silence` without text from a pipe or a FIFO, or a text longer
// than kMaxScriptBytes. The reading ends early after a line longer than
// kMaxScriptLineBytes, which the parser then refuses with its number. A
// stop request ends it with "interrupted".
std::optional<std::string> ReadScriptFile(const std::string& path,
                                          std::chrono::milliseconds silence, std::string& text);

}  // namespace platform::detail
