/*
 * Lays records out as a grid and paints them, with their numbers, into one canvas.
 * ContactSheetSize turns a record count into pixels, PicturesPerSheet uses that to find how many
 * records stay within the pixel limit, and RenderContactSheet paints cell by cell at scale 1 and
 * enlarges only the finished sheet. Sheet size and cell positions are computed separately from the
 * same constants, so the two formulas have to change together.
 */
#include "tools/qrb/drawing/contact_sheet.h"

#include <algorithm>
#include <string>

#include "resource/image_pixels.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/drawing/small_font_text.h"

namespace qrb {

namespace {

using resource::kPictureHeight;
using resource::kPictureWidth;

constexpr uint32_t kBorder = 6;   // around the grid
constexpr uint32_t kGap = 6;      // between cells
constexpr uint32_t kFrame = 1;    // around each picture
constexpr uint32_t kLabelGap = 2;  // between a frame and its number
constexpr uint32_t kCellWidth = kPictureWidth + 2 * kFrame;
constexpr uint32_t kCellHeight = kPictureHeight + 2 * kFrame + kLabelGap + kSmallFontHeight;

constexpr Rgb8 kFrameColour{0x58, 0x58, 0x64};
constexpr Rgb8 kLabelColour{0xd0, 0xd0, 0xd8};

// At least 1 even for no records, so that columns - 1 in ContactSheetSize cannot wrap around; 3
// records give 3 columns, 25 give 10.
uint32_t ColumnsFor(size_t records) {
  return static_cast<uint32_t>(std::clamp<size_t>(records, 1, kSheetColumns));
}

// Rounds up: 10 records take one row, 11 take two.
uint32_t RowsFor(size_t records) {
  return static_cast<uint32_t>(std::max<size_t>(1, (records + kSheetColumns - 1) / kSheetColumns));
}

void DrawCell(RgbCanvas& sheet, const resource::ImageRecord& record, size_t n, uint32_t left,
              uint32_t top) {
  // A filled block, not an outline: the picture drawn next covers all but its outer kFrame pixels,
  // so this has to come first.
  sheet.fillRect(left, top, kCellWidth, kPictureHeight + 2 * kFrame, kFrameColour);
  DrawPicture(sheet, record, left + kFrame, top + kFrame);
  std::string label = std::to_string(n);
  // Centres the number. The subtraction is unsigned, so the text must not be wider than the cell.
  uint32_t labelLeft = left + (kCellWidth - SmallFontTextWidth(label)) / 2;
  uint32_t labelTop = top + kPictureHeight + 2 * kFrame + kLabelGap;
  ForEachSmallFontPixel(label, [&](uint32_t x, uint32_t y) {
    sheet.set(labelLeft + x, labelTop + y, kLabelColour);
  });
}

}  // namespace

void DrawPicture(RgbCanvas& canvas, const resource::ImageRecord& record, uint32_t left,
                 uint32_t top) {
  auto shown = ShownColours(record);
  resource::ImagePixels colours = PictureColourIndices(record);
  for (uint32_t y = 0; y < kPictureHeight; ++y) {
    for (uint32_t x = 0; x < kPictureWidth; ++x) {
      canvas.set(left + x, top + y, shown[colours.bytes[y * kPictureWidth + x]]);
    }
  }
}

SheetSize ContactSheetSize(size_t records) {
  uint32_t columns = ColumnsFor(records);
  uint32_t rows = RowsFor(records);
  return {2 * kBorder + columns * kCellWidth + (columns - 1) * kGap,
          2 * kBorder + rows * kCellHeight + (rows - 1) * kGap};
}

size_t PicturesPerSheet(size_t records, uint32_t scale) {
  const auto pixels = [scale](SheetSize size) {
    // Widened before the first multiplication, so the whole product is computed in 64 bits.
    return uint64_t{size.width} * scale * size.height * scale;
  };
  if (pixels(ContactSheetSize(records)) <= kMaxSheetPixels) return records;
  // One row is taken without a test; the loop then tries one full row more each time and stops
  // before the first that exceeds the limit.
  size_t rows = 1;
  while (pixels(ContactSheetSize((rows + 1) * kSheetColumns)) <= kMaxSheetPixels) ++rows;
  return rows * kSheetColumns;
}

RgbCanvas RenderContactSheet(std::span<const resource::ImageRecord> records, uint32_t scale,
                             size_t firstNumber) {
  SheetSize size = ContactSheetSize(records.size());
  RgbCanvas sheet(size.width, size.height, kSheetBackground);
  for (size_t n = 0; n < records.size(); ++n) {
    uint32_t column = static_cast<uint32_t>(n % kSheetColumns);
    uint32_t row = static_cast<uint32_t>(n / kSheetColumns);
    DrawCell(sheet, records[n], firstNumber + n, kBorder + column * (kCellWidth + kGap),
             kBorder + row * (kCellHeight + kGap));
  }
  if (scale == 1) return sheet;
  return sheet.enlarged(scale);
}

}  // namespace qrb
