/*
 * Moves pictures between PNG files and a packed buffer of three bytes a pixel, and builds new
 * pictures from old ones. Crop, AddMargin and Enlarge leave their source alone and return a fresh
 * image, so they can be chained between a ReadPng and a WritePng. They index the samples directly
 * and rely on the buffer holding 3 * width * height bytes; only Set checks its coordinates.
 */
#include "rgb_image.h"

#include <png.h>

#include <algorithm>

namespace doc_figure {

void RgbImage::Set(int64_t x, int64_t y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Widening y first makes the multiplication run in size_t. In a picture 10 wide, (2, 1) starts
  // at 3 * (1 * 10 + 2) = 36.
  const size_t at = 3 * (static_cast<size_t>(y) * width + static_cast<size_t>(x));
  samples[at] = colour.red;
  samples[at + 1] = colour.green;
  samples[at + 2] = colour.blue;
}

// libpng's simplified interface: no long jumps, and nothing in the output
// that changes from run to run (no time stamp).
std::string ReadPng(const std::string& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return path + ": " + png.message;
  png.format = PNG_FORMAT_RGB;
  image.width = png.width;
  image.height = png.height;
  // The size depends on the format, so that is set first. The zeros matter too: with no alpha
  // channel in the format and no background given, libpng blends transparent pixels onto what the
  // buffer holds, here black.
  image.samples.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.samples.data(), 0, nullptr)) {
    std::string reason = path + ": " + png.message;
    png_image_free(&png);
    return reason;
  }
  return "";
}

std::string WritePng(const std::string& path, const RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.samples.data(), 0, nullptr)) {
    return path + ": " + png.message;
  }
  return "";
}

RgbImage Crop(const RgbImage& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  RgbImage part{width, height, std::vector<uint8_t>(3 * static_cast<size_t>(width) * height)};
  for (uint32_t row = 0; row < height; ++row) {
    const auto from = image.samples.begin() + 3 * ((static_cast<size_t>(y) + row) * image.width + x);
    std::copy(from, from + 3 * width, part.samples.begin() + 3 * static_cast<size_t>(row) * width);
  }
  return part;
}

RgbImage AddMargin(const RgbImage& image, uint32_t left, uint32_t top, uint32_t right,
                   uint32_t bottom, Rgb colour) {
  RgbImage framed{image.width + left + right, image.height + top + bottom, {}};
  framed.samples.resize(3 * static_cast<size_t>(framed.width) * framed.height);
  // The whole area takes the margin colour first; the picture's rows then cover the middle.
  for (uint32_t y = 0; y < framed.height; ++y) {
    for (uint32_t x = 0; x < framed.width; ++x) framed.Set(x, y, colour);
  }
  for (uint32_t row = 0; row < image.height; ++row) {
    const auto from = image.samples.begin() + 3 * static_cast<size_t>(row) * image.width;
    std::copy(from, from + 3 * image.width,
              framed.samples.begin() + 3 * ((static_cast<size_t>(top) + row) * framed.width + left));
  }
  return framed;
}

RgbImage Enlarge(const RgbImage& image, uint32_t factor) {
  RgbImage large{image.width * factor, image.height * factor,
                 std::vector<uint8_t>(3 * static_cast<size_t>(image.width) * image.height *
                                      factor * factor)};
  for (uint32_t y = 0; y < large.height; ++y) {
    for (uint32_t x = 0; x < large.width; ++x) {
      // Integer division repeats each source pixel: with factor 3, columns 3 to 5 all read column
      // 1. A factor of 0 leaves no rows, so this never divides by it.
      const size_t from = 3 * (static_cast<size_t>(y / factor) * image.width + x / factor);
      const size_t to = 3 * (static_cast<size_t>(y) * large.width + x);
      std::copy_n(image.samples.begin() + from, 3, large.samples.begin() + to);
    }
  }
  return large;
}

}  // namespace doc_figure
