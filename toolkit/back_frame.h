// The off-screen frame of double buffering: one whole segment, made once and
// kept for the rest of the run.
#pragma once

#include "graphics/frame.h"

namespace toolkit {

// The back frame, allocated zeroed on the first call; the same one after.
// Without memory for it the program ends with run-time error 203.
graphics::FrameSegment& BackFrameSegment();

}  // namespace toolkit
