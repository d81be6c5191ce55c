/*
 * Finds how many times a PNG enlarges the picture and undoes the enlargement. PictureScale must
 * come first: ShrinkToPicture trusts its scale to fit the image exactly and reads samples without
 * further bounds checks. PngPixelName goes the other way, from a picture index back to PNG
 * coordinates for messages.
 */
#include "tools/qrb/import_export/picture_blocks.h"

#include <algorithm>

#include "resource/image_pixels.h"
#include "tools/qrb/import_export/picture_export.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

using resource::kPictureHeight;
using resource::kPictureWidth;

std::string PixelName(uint32_t x, uint32_t y) {
  return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

uint32_t PictureScale(const PngImage& image) {
  // The division rounds down, so multiplying back exposes a remainder: a width of 230 gives 2, but
  // 2 x 112 is 224, and the PNG is refused.
  uint32_t scale = image.width / kPictureWidth;
  bool whole = scale >= 1 && scale <= kMaxScale && image.width == scale * kPictureWidth &&
               image.height == scale * kPictureHeight;
  if (!whole) {
    throw ToolFailure("the PNG is " + std::to_string(image.width) + " x " +
                      std::to_string(image.height) +
                      "; a picture is 112 x 93, or K times that in both directions (K up to " +
                      std::to_string(kMaxScale) + ")");
  }
  return scale;
}

PngImage ShrinkToPicture(const PngImage& image, uint32_t scale) {
  const size_t channels = image.indexed ? 1 : 3;
  PngImage picture{kPictureWidth, kPictureHeight, image.indexed, {}, image.palette};
  picture.samples.reserve(size_t{resource::kPicturePixels} * channels);
  for (uint32_t by = 0; by < kPictureHeight; ++by) {
    for (uint32_t bx = 0; bx < kPictureWidth; ++bx) {
      // The block's top left sample is what the rest is held against. At scale 2, picture pixel
      // (1, 0) starts at PNG column 2, which is byte 6 with three channels.
      const uint8_t* first =
          image.samples.data() + (size_t{by} * scale * image.width + size_t{bx} * scale) * channels;
      for (uint32_t y = by * scale; y < (by + 1) * scale; ++y) {
        for (uint32_t x = bx * scale; x < (bx + 1) * scale; ++x) {
          const uint8_t* sample = image.samples.data() + (size_t{y} * image.width + x) * channels;
          // In an indexed PNG this compares indices, so two palette entries of equal colour still
          // count as different.
          if (!std::equal(sample, sample + channels, first)) {
            throw ToolFailure("the " + std::to_string(scale) + " x " + std::to_string(scale) +
                              " block at " + PixelName(bx * scale, by * scale) +
                              " is not a single colour (" + PixelName(x, y) +
                              " differs); a PNG " + std::to_string(scale) +
                              " times the picture's size needs one colour a block");
          }
        }
      }
      picture.samples.insert(picture.samples.end(), first, first + channels);
    }
  }
  return picture;
}

std::string PngPixelName(uint32_t pictureIndex, uint32_t scale) {
  // Index 113 at scale 2 is picture pixel (1, 1), so PNG pixel (2, 2).
  return PixelName(pictureIndex % kPictureWidth * scale, pictureIndex / kPictureWidth * scale);
}

}  // namespace qrb
