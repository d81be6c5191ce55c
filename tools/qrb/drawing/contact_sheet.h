// Every picture of a file at once: a grid of pictures, ten to a row, each in
// a thin frame with its record number under it.
#pragma once

#include <cstdint>
#include <span>

#include "resource/image_record.h"
#include "tools/qrb/drawing/rgb_canvas.h"

namespace qrb {

inline constexpr uint32_t kSheetColumns = 10;
inline constexpr uint64_t kMaxSheetPixels = 100'000'000;

// Behind the pictures of a sheet, and of a thumbnail.
inline constexpr Rgb8 kSheetBackground{0x20, 0x20, 0x28};

struct SheetSize {
  uint32_t width;
  uint32_t height;
};

// The size of the sheet at scale 1; scale k makes both k times larger.
SheetSize ContactSheetSize(size_t records);

// How many pictures one sheet at the scale holds: all of them when their
// sheet has at most kMaxSheetPixels, otherwise as many whole rows as fit
// (at least one row).
size_t PicturesPerSheet(size_t records, uint32_t scale);

// One record's picture in the colours the editor shows, its top left corner
// at (left, top).
void DrawPicture(RgbCanvas& canvas, const resource::ImageRecord& record, uint32_t left,
                 uint32_t top);

// The sheet of at least one record, every pixel a scale x scale block; the
// first is labelled firstNumber, the next one more, and so on.
RgbCanvas RenderContactSheet(std::span<const resource::ImageRecord> records, uint32_t scale,
                             size_t firstNumber = 0);

}  // namespace qrb
