// The whole graphics core back to its program-start state, for tests.
#pragma once

namespace graphics {

// ResetFrameState and ResetFonts.
void ResetGraphics();

}  // namespace graphics
