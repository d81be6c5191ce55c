/*
 * Builds the picture from the video segment in two steps: the 256 colour entries become 32-bit
 * colours once, then each of the 64,000 frame bytes is a lookup among them.
 */
#include <array>

#include "platform/pc/mouse_cursor.h"
#include "platform/pc/mouse_internal.h"
#include "platform/recording/frame_output.h"

namespace platform::detail {

void ComposeColourTable(uint32_t* colours) {
  const uint8_t* levels = ColourTableLevels();
  for (uint16_t i = 0; i < kColourCount; ++i) {
    const uint8_t* entry = levels + i * 3;
    colours[i] = 0xFF000000u | static_cast<uint32_t>(LevelToEightBits(entry[0])) << 16 |
                 static_cast<uint32_t>(LevelToEightBits(entry[1])) << 8 |
                 LevelToEightBits(entry[2]);
  }
}

void ComposeVisibleFrame(uint32_t* pixels) {
  std::array<uint32_t, kColourCount> shade;
  ComposeColourTable(shade.data());
  const uint8_t* frame = VideoSegment();
  for (uint32_t i = 0; i < kFrameSize; ++i) pixels[i] = shade[frame[i]];
  // Drawn last, so that it lies over the frame's pixels.
  if (MouseCursorShown()) CompositeCursor(pixels, MouseColumn(), MouseRow());
}

}  // namespace platform::detail
