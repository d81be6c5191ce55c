// The frame written to a file: the dump (frame_dump.cpp) and the picture
// (written by the backend's room: libpng's by the window, the browser's by
// the page).
#pragma once

#include <string>

namespace platform {

// Writes the current frame in the dump format: 64,000 frame bytes without
// the cursor, then 256 colour entries of red, green, blue levels 0 to 63.
bool WriteFrameDump(const std::string& path);
// Writes a 320 x 200 PNG of what a person sees: the frame through the colour
// table, with the mouse cursor where it is shown.
bool WriteFrameShot(const std::string& path);

}  // namespace platform
