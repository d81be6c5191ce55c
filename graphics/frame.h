// The 320 x 200 frame everything is drawn into, the colour table, the mode
// switches and the retrace wait that paces every animation.
//
// A frame lives in a 65,536-byte segment; its first 64,000 bytes are the
// picture, pixel (x, y) at offset x + 320 y. Offsets are uint16_t and wrap
// inside the segment, so no drawing call can leave it. Nothing is clipped.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "platform/pc/display.h"

namespace graphics {

// One whole segment, the form an off-screen frame must have.
using FrameSegment = std::array<uint8_t, platform::kSegmentSize>;

// A whole segment handed to a drawing call: the screen's, the back frame or
// a FrameSegment of the caller's own (an off-screen copy, a test's bare
// frame). Its size is part of its type, so every 16-bit offset lies inside.
using FrameSpan = std::span<uint8_t, platform::kSegmentSize>;
using ConstFrameSpan = std::span<const uint8_t, platform::kSegmentSize>;

// The visible frame: the display memory itself.
uint8_t* ScreenFrame();
FrameSpan ScreenSegment();

// The frame that the primitives, the text routines and ClearFrame write.
// The ScreenFrame until a back frame is adopted.
uint8_t* DrawTarget();
FrameSpan DrawTargetSegment();

// The off-screen frame of double buffering; null until one is adopted.
uint8_t* BackFrame();

// Makes the segment the BackFrame and the DrawTarget. The segment must live
// for the rest of the run; nothing switches back.
void AdoptBackFrame(FrameSegment& segment);

// graphicsState.doubleBuffered, in graphics_state.h, is set by the toolkit's
// start-up when double buffering is asked for. False at start.

// Returns at the start of the next vertical retrace.
void WaitRetrace();
// Retraces since the machine started.
uint32_t RetraceCount();
// Stands for WaitRetrace called until the start of retrace `last` or of
// the first retrace that brought input, and may return after any retrace:
// a caller waiting for a key or for `last` tests for it after each return,
// as it would after each WaitRetrace. In a window or a page the machine
// sleeps until input comes instead of waking at every retrace.
void WaitRetraceOrInput(uint32_t last);
// A pause of count retraces that looks at no input: as count
// WaitRetrace, but the machine sleeps through it, waking only for the input
// it takes in.
void WaitRetraces(uint16_t count);

// Copies the DrawTarget's 64,000 bytes to the ScreenFrame, but only when
// graphicsState.doubleBuffered is true and the two are different frames.
void PresentFrame();

// Wait for a retrace, then switch to 320 x 200 x 256 (frame cleared to 0,
// standard colour table) or back to 80 x 25 text.
void SetGraphicsMode();
void SetTextMode();

// One colour-table entry. Levels are written unmasked; the hardware keeps
// their low six bits, so levels read back are 0 to 63.
void SetColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void GetColour(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// Sets the 64,000 frame bytes of the DrawTarget to the colour; the rest of
// its segment is left alone.
void ClearFrame(uint8_t colour);

}  // namespace graphics
