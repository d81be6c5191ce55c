/*
 * Copies bytes 0x20 to 0x7e and spells the others as four characters: a newline becomes \x0a. A
 * backslash passes unchanged.
 */
#include "platform/files/printable_text.h"

namespace platform {

namespace {

char HexDigit(unsigned value) { return "0123456789abcdef"[value & 15]; }

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      printable.push_back(c);
    } else {
      printable += "\\x";
      printable.push_back(HexDigit(byte >> 4));
      // HexDigit masks off the high half: 0x9b gives '9', then 'b'.
      printable.push_back(HexDigit(byte));
    }
  }
  return printable;
}

}  // namespace platform

