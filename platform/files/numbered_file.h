// Files the window writes at a key press under numbered names, such as
// qrb-shot-0000.png ... qrb-shot-9999.png: the first name not yet taken,
// created exclusively, so a file that appears between two looks is skipped
// rather than overwritten, and a link under the name is never followed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::detail {

inline constexpr uint16_t kNumberedNameCount = 10000;

// "STEM-NNNN.EXTENSION", the number in four digits; number below
// kNumberedNameCount.
std::string NumberedFileName(std::string_view stem, uint16_t number, std::string_view extension);

struct NumberedFile {
  int descriptor = -1;         // open for writing; -1 when none was created
  std::filesystem::path path;  // the file created
  std::string problem;         // why none was, as a line for standard error
};

// Creates the first free numbered file in the directory (the current one
// when empty).
NumberedFile CreateNumberedFile(const std::filesystem::path& directory, std::string_view stem,
                                std::string_view extension);

// "cannot write 'PATH': why".
std::string CannotWrite(const std::filesystem::path& path, int error);

}  // namespace platform::detail
