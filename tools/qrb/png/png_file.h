// Reading and writing PNG files through libpng. libpng reports errors by a
// long jump, so the calls into it sit in small C-style functions that hold
// no C++ objects; these wrappers turn every failure into a one-line reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/files/output_file.h"

namespace qrb {

struct PngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  // Indexed: one palette index a pixel. Otherwise red, green and blue a
  // pixel: grey is widened, 16-bit samples narrowed, alpha dropped.
  bool indexed = false;
  std::vector<uint8_t> samples;
  std::vector<Rgb8> palette;  // the palette entries of an indexed image
};

// Reads the PNG at path. The width and height are checked against the
// limits from the header, before any pixel data is decoded. Returns an empty
// string on success, otherwise the reason it failed.
std::string ReadPng(const std::string& path, uint32_t maxWidth, uint32_t maxHeight,
                    PngImage& image);

// Writes an indexed PNG of one palette index a pixel, packed to four bits a
// pixel when the palette has at most 16 entries. The file is put in place
// whole under the rules (files/output_file.h). Returns "" or the reason.
std::string WriteIndexedPng(const std::string& path, uint32_t width, uint32_t height,
                            std::span<const uint8_t> indices, std::span<const Rgb8> palette,
                            const OutputRules& rules = {});

// Writes a true-colour PNG of red, green and blue a pixel, in the same way.
// Returns "" or the reason.
std::string WriteRgbPng(const std::string& path, uint32_t width, uint32_t height,
                        std::span<const uint8_t> rgb, const OutputRules& rules = {});

}  // namespace qrb
