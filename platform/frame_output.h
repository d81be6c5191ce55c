// The frame as it leaves the machine: the dump's bytes and the picture a
// person sees.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/display.h"
#include "platform/display_internal.h"

namespace platform::detail {

inline constexpr uint32_t kDumpSize = kFrameSize + kColourTableBytes;  // 64,768
using FrameDump = std::array<uint8_t, kDumpSize>;

// Opens a file to write a picture to, created or emptied, without waiting
// for the reader of a FIFO. -1 when it cannot be opened.
int OpenOutputFile(const std::string& path);

// The current frame without the cursor, then the colour table.
void CaptureFrameDump(FrameDump& dump);
bool WriteDumpFile(const std::string& path, const FrameDump& dump);

// The 256 colour-table entries as a person sees them: 0xAARRGGBB, each
// level by LevelToEightBits.
void ComposeColourTable(uint32_t* colours);

// 320 x 200 pixels of 0xAARRGGBB: the frame through the colour table, each
// level by LevelToEightBits, with the cursor where it is shown.
void ComposeVisibleFrame(uint32_t* pixels);

// Writes 320 x 200 pixels of 0xAARRGGBB to an open file as an RGB PNG.
// False when libpng or the file fails; the file stays open.
bool EncodeShot(std::FILE* file, const uint32_t* pixels);

}  // namespace platform::detail
