/*
 * Lets an exclusive open decide whether each name is free, counting up from 0, once the folder has
 * passed the checks for protected places and /dev.
 */
#include "platform/files/numbered_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/new_output.h"
#include "platform/files/protected_files.h"

namespace platform::detail {

std::string NumberedFileName(std::string_view stem, uint16_t number, std::string_view extension) {
  // Room for four digits and the terminator. The remainder keeps any number within that: 12345
  // becomes 2345, so nothing is cut off.
  char digits[sizeof "0000"];
  std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(number % kNumberedNameCount));
  std::string name(stem);
  name += '-';
  name += digits;
  name += '.';
  name += extension;
  return name;
}

NumberedFile CreateNumberedFile(const std::filesystem::path& directory, std::string_view stem,
                                std::string_view extension) {
  const std::string folder = directory.empty() ? "." : directory.string();
  std::optional<std::string> why = WhyProtectedFolder(folder);
  if (!why) why = WhyNoFileIsMadeIn(folder);
  if (why) return {-1, {}, "cannot write in '" + folder + "': " + *why};
  for (uint16_t number = 0; number < kNumberedNameCount; ++number) {
    // An empty directory adds nothing here, so the bare name lands in the current folder; the "."
    // above serves the checks and messages.
    const std::filesystem::path path = directory / NumberedFileName(stem, number, extension);
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) return {descriptor, path, {}};
    // Only a taken name moves the search on. Another error, such as a missing folder, would likely
    // meet the next names too, so it ends the search.
    if (errno != EEXIST) return {-1, {}, CannotWrite(path, errno)};
  }
  return {-1,
          {},
          "every name from " + NumberedFileName(stem, 0, extension) + " to " +
              NumberedFileName(stem, kNumberedNameCount - 1, extension) + " is taken in '" +
              (directory.empty() ? "." : directory.string()) + "'"};
}

std::string CannotWrite(const std::filesystem::path& path, int error) {
  return "cannot write '" + path.string() + "': " + std::strerror(error);
}

}  // namespace platform::detail
