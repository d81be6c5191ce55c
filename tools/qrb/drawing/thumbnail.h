// What a resource file holds at a glance, for a file manager's thumbnail:
// its first pictures, two by two, within a square of the size asked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "resource/image_record.h"
#include "tools/qrb/drawing/rgb_canvas.h"

namespace qrb {

// The most pictures a thumbnail shows, and the largest side it is given.
inline constexpr uint32_t kThumbnailPictures = 4;
inline constexpr uint32_t kLargestThumbnail = 1024;

// The first kThumbnailPictures of at least one record: one alone, two side
// by side, more two by two. The result is at most `size` pixels wide and
// high (and at most kLargestThumbnail): enlarged by a whole number with
// every pixel a square block, or shrunk with each pixel the average of the
// ones it covers.
RgbCanvas RenderThumbnail(std::span<const resource::ImageRecord> records, uint32_t size);

// The thumbnail as palette indices, when it has at most 256 colours, as
// every enlarged one has: a third of the bytes to compress.
struct IndexedThumbnail {
  std::vector<uint8_t> indices;
  std::vector<Rgb8> palette;
};
std::optional<IndexedThumbnail> AsIndexed(const RgbCanvas& thumbnail);

}  // namespace qrb
