// A PNG may show the picture enlarged, every picture pixel a K x K block of
// one colour, as qrb export --scale K writes it. These reduce such a PNG to
// the picture's own size, and name its pixels in messages.
#pragma once

#include <cstdint>
#include <string>

#include "tools/qrb/png/png_file.h"

namespace qrb {

// K, from the PNG's size: it must be 112K x 93K, K from 1 to export's largest
// scale. Throws a ToolFailure naming the size otherwise.
uint32_t PictureScale(const PngImage& image);

// The image at picture size, the top left sample of each block. Throws a
// ToolFailure naming the first block, in reading order, that holds more than
// one sample (palette index, or red, green and blue).
PngImage ShrinkToPicture(const PngImage& image, uint32_t scale);

// "pixel (x, y)": the PNG pixel at the top left of picture pixel i's block.
std::string PngPixelName(uint32_t pictureIndex, uint32_t scale);

}  // namespace qrb
