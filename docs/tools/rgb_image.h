// A true-colour picture in memory and the few operations the documentation
// figures need: PNG in and out, a crop, a margin and a whole-number
// enlargement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace doc_figure {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> samples;  // red, green, blue a pixel, rows top down

  // Pixels outside the picture are left alone.
  void Set(int64_t x, int64_t y, Rgb colour);
};

// Both return "" on success, otherwise why they failed.
std::string ReadPng(const std::string& path, RgbImage& image);
std::string WritePng(const std::string& path, const RgbImage& image);

// The part from (x, y) of the given size; the caller keeps it inside.
RgbImage Crop(const RgbImage& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

// The picture inside a border of the given widths in one colour.
RgbImage AddMargin(const RgbImage& image, uint32_t left, uint32_t top, uint32_t right,
                   uint32_t bottom, Rgb colour);

// Every pixel a factor x factor block.
RgbImage Enlarge(const RgbImage& image, uint32_t factor);

}  // namespace doc_figure
