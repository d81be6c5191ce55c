// What the toolkit's tests share: a clean headless machine with a script,
// and expected frames painted by rule, pixel by pixel, without the toolkit
// or the graphics core's drawing code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/machine.h"
#include "tests/support/frame_compare.h"

namespace toolkit_test {

using frame_compare::Frame;

// A fresh headless machine with the script (and a mouse unless told
// otherwise); the graphics core and the toolkit back at program start.
void StartHeadless(std::string_view script = {}, bool mousePresent = true,
                   uint32_t maxFrames = platform::MachineSettings{}.maxFrames);

// What the screen holds now.
Frame Screen();

// A path for a scratch file of this test.
std::string ScratchPath(std::string_view name);
// A frame dump's 64,000 frame bytes.
Frame ReadDumpFrame(const std::string& path);

// `rings` rings around the area (x, y)-(x + w, y + h): top row and left
// column light, bottom row and right column dark, the bottom-left corner
// light and the top-right corner dark.
void PaintBevel(Frame& frame, int x, int y, int w, int h, uint8_t light, uint8_t dark, int rings);

// The text in the 8 x 8 default font, glyph bits read from its table.
void PaintText(Frame& frame, std::string_view text, int x, int y, uint8_t colour);

}  // namespace toolkit_test
