// The frame as it leaves the machine: the dump's bytes and the picture a
// person sees.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/pc/display.h"
#include "platform/pc/display_internal.h"

namespace platform::detail {

inline constexpr uint32_t kDumpSize = kFrameSize + kColourTableBytes;  // 64,768
using FrameDump = std::array<uint8_t, kDumpSize>;

// Writes an output made anew (new_output.h) through a stream: write fills
// it and says whether every byte went. False when it cannot be opened,
// written or put in place.
bool WriteNewOutput(const std::string& path, const std::function<bool(std::FILE*)>& write);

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
