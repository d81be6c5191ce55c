// The pixels of a shot: a 320 x 200 RGB PNG, read with libpng.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// Red, green, blue for each pixel, row by row; empty when the file is
// anything but a 320 x 200 RGB PNG.
std::vector<uint8_t> ShotRgb(const std::filesystem::path& path);
// The same pixels as 0xFFRRGGBB.
std::vector<uint32_t> ShotPixels(const std::filesystem::path& path);

}  // namespace test_support
