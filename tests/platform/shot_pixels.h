// The pixels of a shot file, for tests that check what a person would see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/display.h"
#include "tests/support/png_reader.h"

namespace platform_test {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Decodes a 320 x 200 RGB PNG; empty when it is anything else.
inline std::vector<Rgb> DecodeShot(const std::string& path) {
  const std::vector<uint8_t> rgb = test_support::ShotRgb(path);
  std::vector<Rgb> pixels(rgb.size() / 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  return pixels;
}

}  // namespace platform_test
