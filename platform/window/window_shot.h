// The pictures F12 takes of a window: what the window shows, as a 320 x 200
// PNG under the first free name qrb-shot-0000.png ... qrb-shot-9999.png
// (numbered_file.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files/numbered_file.h"

namespace platform::detail {

inline constexpr uint16_t kShotNameCount = kNumberedNameCount;

// "qrb-shot-NNNN.png", the number in four digits; number below
// kShotNameCount.
std::string ShotFileName(uint16_t number);

struct ShotResult {
  std::filesystem::path path;  // the file written; empty when none was
  std::string problem;         // why none was, as a line for standard error
};

// Writes 320 x 200 pixels of 0xAARRGGBB into the directory (the current
// one when empty) under the first name not yet taken. A file that could not
// be written whole is removed again.
ShotResult WriteNewShot(const std::filesystem::path& directory, const uint32_t* pixels);

}  // namespace platform::detail
