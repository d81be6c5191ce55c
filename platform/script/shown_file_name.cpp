/*
 * Picks the name to show: the variable's value made printable, or a copy of the caller's name when
 * it is unset or empty. The public overload looks it up with getenv.
 */
#include "platform/script/shown_file_name.h"

#include <cstdlib>

#include "platform/files/printable_text.h"

namespace platform {

namespace detail {

std::string ShownFileName(std::string_view name, const VariableLookup& lookup) {
  const char* shown = lookup("QRB_SHOWN_FILE");
  return shown != nullptr && *shown != '\0' ? PrintableText(shown) : std::string(name);
}

}  // namespace detail

std::string ShownFileName(std::string_view name) {
  return detail::ShownFileName(name, [](const char* variable) { return std::getenv(variable); });
}

}  // namespace platform
