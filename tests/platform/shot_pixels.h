// The pixels of a shot file, for tests that check what a person would see.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/display.h"

namespace platform_test {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Decodes a 320 x 200 RGB PNG; empty when it is anything else.
inline std::vector<Rgb> DecodeShot(const std::string& path) {
  std::vector<Rgb> pixels;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  if (image.width != platform::kFrameWidth || image.height != platform::kFrameHeight ||
      image.format != PNG_FORMAT_RGB) {
    png_image_free(&image);
    return pixels;
  }
  pixels.resize(platform::kFrameSize);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

}  // namespace platform_test
