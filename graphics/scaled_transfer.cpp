#include "graphics/scaled_transfer.h"

#include "graphics/frame.h"
#include "graphics/pixel_runs.h"

namespace graphics {

namespace {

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

void DrawOpaqueRow(const uint8_t* picture, uint32_t column, uint32_t step, uint8_t* screen,
                   uint16_t offset, uint16_t width) {
  for (uint16_t k = 0; k < width; ++k) {
    screen[static_cast<uint16_t>(offset + k)] = picture[PictureOffset(column)];
    column += step;
  }
}

void DrawTransparentRow(const uint8_t* picture, uint32_t column, uint32_t step, uint8_t* screen,
                        uint16_t offset, uint16_t width) {
  for (uint16_t k = 0; k < width; ++k) {
    const uint8_t pixel = picture[PictureOffset(column)];
    if (pixel != 0) screen[static_cast<uint16_t>(offset + k)] = pixel;
    column += step;
  }
}

}  // namespace

void DrawScaled(const uint8_t* picture, uint16_t x, uint16_t y, uint16_t width, uint16_t lastRow,
                uint16_t pictureWidth, uint16_t pictureHeight, uint16_t taper, bool transparent) {
  if (width == 0 || lastRow == 0) return;
  int32_t stepX = StepOf(pictureWidth, width);
  const uint16_t stepY = StepOf(pictureHeight, lastRow);
  uint8_t* const screen = ScreenFrame();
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
    if (transparent) {
      DrawTransparentRow(picture, column, step, screen, rowStart, width);
    } else {
      DrawOpaqueRow(picture, column, step, screen, rowStart, width);
    }
    rowStart = static_cast<uint16_t>(rowStart + platform::kFrameWidth);
    rowAccumulator += stepY;
  }
}

void GrabScaled(uint8_t* picture, uint16_t x, uint16_t y, uint16_t width, uint16_t lastRow,
                uint16_t pictureWidth, uint16_t pictureHeight) {
  if (width == 0 || lastRow == 0) return;
  const uint16_t stepX = StepOf(pictureWidth, width);
  const uint16_t stepY = StepOf(pictureHeight, lastRow);
  const uint8_t* const screen = ScreenFrame();
  uint32_t rowAccumulator = 0;
  uint16_t rowStart = FrameOffset(x, y);
  for (uint32_t r = 0; r <= lastRow; ++r) {
    uint32_t column = RowStartOf(rowAccumulator, pictureWidth);
    for (uint16_t k = 0; k < width; ++k) {
      picture[PictureOffset(column)] = screen[static_cast<uint16_t>(rowStart + k)];
      column += stepX;
    }
    rowStart = static_cast<uint16_t>(rowStart + platform::kFrameWidth);
    rowAccumulator += stepY;
  }
}

}  // namespace graphics
