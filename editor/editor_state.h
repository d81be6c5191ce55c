// What the editor keeps for the whole run: where the resource file is, the
// open file, the record and picture being edited, and the numbers that tell
// the main loop what to load and which tool paints.
#pragma once

#include <cstdint>

#include "platform/pc/counted_string.h"
#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "resource/resource_file.h"

namespace editor {

// The directory prefix keeps at most this many characters.
inline constexpr uint8_t kResourceDirectoryLimit = 90;
// The file name looked for in that directory.
inline constexpr const char* kResourceFileName = "Resource.qrb";
// Picture numbers run from 0 to this.
inline constexpr int16_t kLastPicture = 150;
// LoadedPicture before the first load.
inline constexpr uint16_t kNothingLoaded = 255;
// Screen colour of picture colour 1; the canvas shows colours 1 to 15 as 17 to 31.
inline constexpr uint8_t kPictureBase = 16;

extern platform::CountedString ResourceDirectory;
extern resource::ResourceFile ResourceFile;
// The record as last loaded, changed by the type switch and by saves.
extern resource::ImageRecord RecordBuffer;
// Loading and saving pass through here. Its spare 94th row takes the extra
// row the save's half-size grab reads below the canvas.
extern resource::ImagePixels PictureBuffer;
// The picture being edited, 0 to 150; the picture slider writes it.
extern int16_t CurrentPicture;
// The picture last loaded; kNothingLoaded before the first load.
extern uint16_t LoadedPicture;
// The code the event loop returned last.
extern uint8_t LastCode;
// The painting tool, 0 to 8; the tool buttons write it.
extern uint16_t CurrentTool;

// Back to the program-start values; closes the file if it is open.
void ResetEditorState();

}  // namespace editor
