// The whole graphics core back to its program-start state, for tests.
#pragma once

namespace graphics {

// The screen as the draw target, no double buffering, the default font
// current and the small font without glyphs.
void ResetGraphics();

}  // namespace graphics
