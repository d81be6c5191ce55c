// The mouse cursor as a person sees it: an arrow drawn over the presented
// frame, never into the video segment.
#pragma once

#include <cstdint>

namespace platform::detail {

// Draws the arrow with its tip (the hotspot) at frame pixel (column, row)
// into 320 x 200 pixels of 0xAARRGGBB; what falls outside the frame is cut.
void CompositeCursor(uint32_t* pixels, uint16_t column, uint16_t row);

}  // namespace platform::detail
