// The VGA adapter as the programs see it: one 64 KiB video segment, a
// 256-entry colour table of six-bit levels, the mode switches and the
// vertical retrace that paces everything.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr uint32_t kSegmentSize = 65536;
inline constexpr uint16_t kFrameWidth = 320;
inline constexpr uint16_t kFrameHeight = 200;
inline constexpr uint32_t kFrameSize = 64000;
inline constexpr uint16_t kColourCount = 256;

enum class VideoMode : uint8_t { Text = 0x03, Graphics = 0x13 };

// The display memory: kSegmentSize bytes, the first kFrameSize of them the
// 320 x 200 frame (pixel (x, y) at x + 320 y). Callers index it with a
// uint16_t offset, so no offset can leave the segment.
uint8_t* VideoSegment();

// Writes one colour-table entry; only the low six bits of each level count.
void WriteColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// Reads one colour-table entry back; every level is 0 to 63.
void ReadColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// Mode 13h clears the segment to 0 and loads the standard colour table
// (entries 0 to 15 the 16 PC colours); the first switch to it opens the
// screen (the window). Mode 3 ends the graphics screen.
void SetVideoMode(VideoMode mode);
VideoMode CurrentVideoMode();

// Returns at the start of the next vertical retrace, 70 a second.
void WaitForRetrace();
// WaitForRetrace again and again until the start of retrace `last` (as
// RetraceCount counts) or of the first retrace that brought input,
// whichever comes first; it may return sooner, after any retrace (always
// on the virtual clock). A program that waits for a key or a time tests
// for it after every return and waits again, exactly as its loop of
// WaitForRetrace would; in a window or a page the machine sleeps meanwhile
// until input comes.
void WaitForRetraceOrInput(uint32_t last);

// Retraces that have passed since the machine started.
uint32_t RetraceCount();

// A six-bit level as eight bits for a person's screen: v * 255 / 63, rounded.
// Here in the header, so that a tool that shows colours but runs no machine
// takes none of the display with it.
constexpr uint8_t LevelToEightBits(uint8_t level) {
  return static_cast<uint8_t>(((level & 0x3Fu) * 255u + 31u) / 63u);
}

}  // namespace platform
