/*
 * Draws the first few records side by side at full size, then fits the result to the size asked
 * for. Enlarging uses whole factors to keep pixels square, and shrinking averages. AsIndexed can
 * afterwards turn the canvas into a palette and indices for a smaller PNG.
 */
#include "tools/qrb/drawing/thumbnail.h"

#include <algorithm>
#include <unordered_map>

#include "tools/qrb/drawing/contact_sheet.h"

namespace qrb {

namespace {

using resource::kPictureHeight;
using resource::kPictureWidth;

constexpr uint32_t kGap = 2;  // between pictures

// Each pixel of the smaller canvas the average of the pixels it covers.
RgbCanvas Shrunk(const RgbCanvas& full, uint32_t width, uint32_t height) {
  RgbCanvas small(width, height, kSheetBackground);
  for (uint32_t y = 0; y < height; ++y) {
    // Neighbouring ranges meet without gap or overlap: 10 rows shrunk to 4 split into 0-1, 2-4,
    // 5-6 and 7-9. The max below keeps at least one row, so count cannot be zero.
    const uint32_t top = y * full.height() / height;
    const uint32_t bottom = std::max(top + 1, (y + 1) * full.height() / height);
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t left = x * full.width() / width;
      const uint32_t right = std::max(left + 1, (x + 1) * full.width() / width);
      uint32_t red = 0, green = 0, blue = 0;
      for (uint32_t row = top; row < bottom; ++row) {
        for (uint32_t column = left; column < right; ++column) {
          const Rgb8 colour = full.at(column, row);
          red += colour.red;
          green += colour.green;
          blue += colour.blue;
        }
      }
      const uint32_t count = (bottom - top) * (right - left);
      // Adding half the count rounds to the nearest: a sum of 7 over 4 pixels gives 2, not 1.
      auto mean = [count](uint32_t sum) { return static_cast<uint8_t>((sum + count / 2) / count); };
      small.set(x, y, {mean(red), mean(green), mean(blue)});
    }
  }
  return small;
}

}  // namespace

RgbCanvas RenderThumbnail(std::span<const resource::ImageRecord> records, uint32_t size) {
  const uint32_t shown = static_cast<uint32_t>(std::min<size_t>(records.size(), kThumbnailPictures));
  // One picture stands alone, two share a row, and three use the two by two grid with its last
  // place left as background.
  const uint32_t columns = shown == 1 ? 1 : 2;
  const uint32_t rows = shown <= 2 ? 1 : 2;
  RgbCanvas full(columns * kPictureWidth + (columns - 1) * kGap,
                 rows * kPictureHeight + (rows - 1) * kGap, kSheetBackground);
  for (uint32_t n = 0; n < shown; ++n) {
    DrawPicture(full, records[n], n % columns * (kPictureWidth + kGap),
                n / columns * (kPictureHeight + kGap));
  }

  const uint32_t side = std::clamp<uint32_t>(size, 1, kLargestThumbnail);
  // The smaller factor makes both sides fit. It is 0 when either side is too long, which leads to
  // shrinking below.
  const uint32_t scale = std::min(side / full.width(), side / full.height());
  if (scale >= 1) return scale == 1 ? full : full.enlarged(scale);
  const uint32_t longer = std::max(full.width(), full.height());
  // The longer side becomes exactly side and the other keeps the proportion, but not less than 1:
  // 210 x 100 at 64 gives 64 x 30.
  return Shrunk(full, std::max<uint32_t>(1, full.width() * side / longer),
                std::max<uint32_t>(1, full.height() * side / longer));
}

std::optional<IndexedThumbnail> AsIndexed(const RgbCanvas& thumbnail) {
  IndexedThumbnail indexed;
  indexed.indices.resize(size_t{thumbnail.width()} * thumbnail.height());
  std::unordered_map<uint32_t, uint8_t> indexOf;
  const std::vector<uint8_t>& samples = thumbnail.samples();
  // Colours are packed into 24 bits, so this value equals none of them and the first pixel is sure
  // to be looked up.
  uint32_t last = UINT32_MAX;  // no colour: the one before the first pixel
  uint8_t lastIndex = 0;
  for (size_t at = 0, pixel = 0; at < samples.size(); at += 3, ++pixel) {
    const uint32_t colour = uint32_t{samples[at]} << 16 | uint32_t{samples[at + 1]} << 8 |
                            samples[at + 2];
    // A run of one colour skips the map, which pays off in enlarged pictures.
    if (colour != last) {
      // The size is taken before the insertion, so a new colour gets the next free index, the same
      // as its place in the palette. For a 257th colour the cast would wrap to 0, but the test
      // below gives up before that index is used.
      auto [entry, added] = indexOf.try_emplace(colour, static_cast<uint8_t>(indexOf.size()));
      if (added) {
        if (indexed.palette.size() == 256) return std::nullopt;
        indexed.palette.push_back({samples[at], samples[at + 1], samples[at + 2]});
      }
      last = colour;
      lastIndex = entry->second;
    }
    indexed.indices[pixel] = lastIndex;
  }
  return indexed;
}

}  // namespace qrb
