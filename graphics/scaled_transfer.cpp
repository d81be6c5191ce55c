#include "graphics/scaled_transfer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/frame.h"
#include "graphics/pixel_runs.h"

namespace graphics {

namespace {

// Picture offsets are accumulator div 256 in 16 bits: accumulators below
// this limit need no wrap.
constexpr uint64_t kUnwrappedColumns = uint64_t{1} << 24;

// A step in 1/256 of a picture pixel: (size x 256) div count, the product
// taken in 16 bits.
uint16_t StepOf(uint16_t pictureSize, uint16_t count) {
  return static_cast<uint16_t>(static_cast<uint16_t>(pictureSize * 256u) / count);
}

// Where a row of the picture starts, with a fraction of 0: the picture
// offset v x pictureWidth in 16 bits, times 256.
uint32_t RowStartOf(uint32_t rowAccumulator, uint16_t pictureWidth) {
  const auto row = static_cast<uint16_t>(rowAccumulator >> 8);
  return uint32_t{static_cast<uint16_t>(uint32_t{row} * pictureWidth)} << 8;
}

uint16_t PictureOffset(uint32_t accumulator) { return static_cast<uint16_t>(accumulator >> 8); }

// How many bytes from its address a call can reach in the picture: up to
// the start of the last row it takes plus the columns' reach, or the whole
// 65,536 when that sum would wrap.
uint32_t PictureBytesReached(uint16_t lastRow, uint16_t stepY, uint16_t pictureWidth,
                             uint64_t columnReach) {
  const uint64_t lastRowStart = uint64_t{lastRow} * stepY / 256 * pictureWidth;
  return static_cast<uint32_t>(
      std::min<uint64_t>(lastRowStart + columnReach / 256 + 1, platform::kSegmentSize));
}

// Whether the picture bytes a call reaches lie apart from the segment. Only
// then can a row be copied from the row above, or a row be left out,
// without changing the result: with a picture inside the segment, moving
// one row can change what the next one moves.
bool ApartFromSegment(const uint8_t* picture, uint32_t pictureBytes, const uint8_t* segment) {
  const auto p = reinterpret_cast<uintptr_t>(picture);
  const auto s = reinterpret_cast<uintptr_t>(segment);
  return p + pictureBytes <= s || s + platform::kSegmentSize <= p;
}

// A row whose screen run ends inside the segment and whose last picture
// offset is below 65,536 can be walked with plain pointers; `reach` is how
// far the column accumulator moves over the row, at most.
bool RowIsDirect(uint16_t screenOffset, uint16_t width, uint32_t column, uint64_t reach) {
  return screenOffset + uint32_t{width} <= platform::kSegmentSize &&
         column + reach < kUnwrappedColumns;
}

void DrawOpaqueRowDirect(const uint8_t* picture, uint32_t column, uint32_t step, uint8_t* out,
                         uint16_t width) {
  uint8_t* const end = out + width;
  while (end - out >= 4) {
    out[0] = picture[column >> 8];
    column += step;
    out[1] = picture[column >> 8];
    column += step;
    out[2] = picture[column >> 8];
    column += step;
    out[3] = picture[column >> 8];
    column += step;
    out += 4;
  }
  while (out != end) {
    *out++ = picture[column >> 8];
    column += step;
  }
}

void DrawTransparentRowDirect(const uint8_t* picture, uint32_t column, uint32_t step,
                              uint8_t* out, uint16_t width) {
  for (uint16_t k = 0; k < width; ++k) {
    const uint8_t pixel = picture[column >> 8];
    if (pixel != 0) out[k] = pixel;
    column += step;
  }
}

void DrawOpaqueRowWrapping(const uint8_t* picture, uint32_t column, uint32_t step,
                           uint8_t* screen, uint16_t offset, uint16_t width) {
  for (uint16_t k = 0; k < width; ++k) {
    screen[static_cast<uint16_t>(offset + k)] = picture[PictureOffset(column)];
    column += step;
  }
}

void DrawTransparentRowWrapping(const uint8_t* picture, uint32_t column, uint32_t step,
                                uint8_t* screen, uint16_t offset, uint16_t width) {
  for (uint16_t k = 0; k < width; ++k) {
    const uint8_t pixel = picture[PictureOffset(column)];
    if (pixel != 0) screen[static_cast<uint16_t>(offset + k)] = pixel;
    column += step;
  }
}

void GrabRowDirect(uint8_t* picture, uint32_t column, uint32_t step, const uint8_t* in,
                   uint16_t width) {
  const uint8_t* const end = in + width;
  while (end - in >= 4) {
    picture[column >> 8] = in[0];
    column += step;
    picture[column >> 8] = in[1];
    column += step;
    picture[column >> 8] = in[2];
    column += step;
    picture[column >> 8] = in[3];
    column += step;
    in += 4;
  }
  while (in != end) {
    picture[column >> 8] = *in++;
    column += step;
  }
}

void GrabRowWrapping(uint8_t* picture, uint32_t column, uint32_t step, const uint8_t* screen,
                     uint16_t offset, uint16_t width) {
  for (uint16_t k = 0; k < width; ++k) {
    picture[PictureOffset(column)] = screen[static_cast<uint16_t>(offset + k)];
    column += step;
  }
}

}  // namespace

void DrawScaled(FrameSpan frame, const uint8_t* picture, uint16_t x, uint16_t y, uint16_t width,
                uint16_t lastRow, uint16_t pictureWidth, uint16_t pictureHeight, uint16_t taper,
                bool transparent) {
  if (width == 0 || lastRow == 0) return;
  int32_t stepX = StepOf(pictureWidth, width);
  const uint16_t stepY = StepOf(pictureHeight, lastRow);
  // The taper only lowers the step, so the first step bounds every row's
  // reach while the step stays at 0 or above.
  const uint64_t reach = uint64_t{width - 1u} * static_cast<uint32_t>(stepX);
  uint8_t* const screen = frame.data();
  // An enlarged picture shows each of its rows on several screen rows. An
  // opaque untapered row that starts at the same picture offset as the row
  // above is the same run of pixels, so it is copied from there.
  const bool rowsCanRepeat =
      !transparent && taper == 0 &&
      ApartFromSegment(picture, PictureBytesReached(lastRow, stepY, pictureWidth, reach), screen);
  bool aboveIsCopyable = false;
  uint32_t columnAbove = 0;
  uint16_t startAbove = 0;
  uint32_t rowAccumulator = 0;
  uint8_t taperRemainder = 0;
  uint16_t rowStart = FrameOffset(x, y);
  for (uint32_t r = 0; r <= lastRow; ++r) {
    if (taper != 0) {
      const uint32_t t = uint32_t{taperRemainder} + taper;
      stepX -= static_cast<int32_t>(t >> 8);
      taperRemainder = static_cast<uint8_t>(t);
    }
    const uint32_t column = RowStartOf(rowAccumulator, pictureWidth);
    // The step's low 16 bits as an unsigned number, whatever its sign.
    const uint32_t step = static_cast<uint16_t>(stepX);
    const bool direct = stepX >= 0 && RowIsDirect(rowStart, width, column, reach);
    if (direct && aboveIsCopyable && column == columnAbove) {
      // Rows wider than the frame overlap the row above.
      std::memmove(screen + rowStart, screen + startAbove, width);
    } else if (direct) {
      if (transparent) {
        DrawTransparentRowDirect(picture, column, step, screen + rowStart, width);
      } else {
        DrawOpaqueRowDirect(picture, column, step, screen + rowStart, width);
      }
    } else if (transparent) {
      DrawTransparentRowWrapping(picture, column, step, screen, rowStart, width);
    } else {
      DrawOpaqueRowWrapping(picture, column, step, screen, rowStart, width);
    }
    aboveIsCopyable = rowsCanRepeat && direct;
    columnAbove = column;
    startAbove = rowStart;
    rowStart = static_cast<uint16_t>(rowStart + platform::kFrameWidth);
    rowAccumulator += stepY;
  }
}

void DrawScaled(const uint8_t* picture, uint16_t x, uint16_t y, uint16_t width, uint16_t lastRow,
                uint16_t pictureWidth, uint16_t pictureHeight, uint16_t taper, bool transparent) {
  DrawScaled(ScreenSegment(), picture, x, y, width, lastRow, pictureWidth, pictureHeight, taper,
             transparent);
}

void GrabScaled(ConstFrameSpan frame, uint8_t* picture, uint16_t x, uint16_t y, uint16_t width,
                uint16_t lastRow, uint16_t pictureWidth, uint16_t pictureHeight) {
  if (width == 0 || lastRow == 0) return;
  const uint16_t stepX = StepOf(pictureWidth, width);
  const uint16_t stepY = StepOf(pictureHeight, lastRow);
  const uint64_t reach = uint64_t{width - 1u} * stepX;
  const uint8_t* const screen = frame.data();
  // An area taller than the picture stores several screen rows into each
  // picture row. A row whose picture offsets the next screen row stores
  // again, one for one, leaves nothing behind, so it is not read at all.
  const bool rowsCanRepeat =
      ApartFromSegment(picture, PictureBytesReached(lastRow, stepY, pictureWidth, reach), screen);
  uint32_t rowAccumulator = 0;
  uint16_t rowStart = FrameOffset(x, y);
  for (uint32_t r = 0; r <= lastRow; ++r) {
    const uint32_t column = RowStartOf(rowAccumulator, pictureWidth);
    const bool storedAgain = rowsCanRepeat && r < lastRow &&
                             RowStartOf(rowAccumulator + stepY, pictureWidth) == column;
    if (!storedAgain) {
      if (RowIsDirect(rowStart, width, column, reach)) {
        GrabRowDirect(picture, column, stepX, screen + rowStart, width);
      } else {
        GrabRowWrapping(picture, column, stepX, screen, rowStart, width);
      }
    }
    rowStart = static_cast<uint16_t>(rowStart + platform::kFrameWidth);
    rowAccumulator += stepY;
  }
}

void GrabScaled(uint8_t* picture, uint16_t x, uint16_t y, uint16_t width, uint16_t lastRow,
                uint16_t pictureWidth, uint16_t pictureHeight) {
  GrabScaled(ScreenSegment(), picture, x, y, width, lastRow, pictureWidth, pictureHeight);
}

}  // namespace graphics
