/*
 * Decodes a shot with libpng's simplified API in two stages: the header is read and checked first,
 * then the pixel buffer is filled. The packed form is built from the byte form, so both refuse the
 * same files.
 */
#include "tests/support/png_reader.h"

#include <png.h>

namespace test_support {

namespace {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 200;
constexpr uint32_t kPixels = kWidth * kHeight;

}  // namespace

std::vector<uint8_t> ShotRgb(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  if (image.width != kWidth || image.height != kHeight || image.format != PNG_FORMAT_RGB) {
    // A refused image does not reach png_image_finish_read, which would release libpng's state, so
    // it is freed here.
    png_image_free(&image);
    return {};
  }
  std::vector<uint8_t> rgb(kPixels * 3);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

std::vector<uint32_t> ShotPixels(const std::filesystem::path& path) {
  const std::vector<uint8_t> rgb = ShotRgb(path);
  if (rgb.empty()) return {};
  std::vector<uint32_t> pixels(kPixels);
  for (uint32_t i = 0; i < kPixels; ++i) {
    pixels[i] =
        0xFF000000u | uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  return pixels;
}

}  // namespace test_support
