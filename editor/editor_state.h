// What the editor keeps for the whole run: where the resource file is, the
// open file, the record and picture being edited, the numbers that tell the
// main loop what to load and which tool paints, and what the painting tools,
// the colour strip and the unsaved-changes check carry from call to call.
//
// All of it but the open file is held in one struct with its program-start
// values, so a reset is one assignment; the editor names its members where
// it uses them (editorState.currentPicture).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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
// The loaded picture before the first load.
inline constexpr uint16_t kNothingLoaded = 255;
// Screen colour of picture colour 1; the canvas shows colours 1 to 15 as 17 to 31.
inline constexpr uint8_t kPictureBase = 16;

// Room for the largest rectangle, 112 x 93, and the extra row a grab writes.
inline constexpr uint16_t kClipboardSize = 10622;

struct EditorState {
  // The prefix put before the resource file's name, a directory ending in
  // \ or : from the command line; empty for the current directory.
  platform::CountedString resourceDirectory;
  // The record as last loaded, changed by the type switch and by saves.
  resource::ImageRecord recordBuffer;
  // Loading and saving pass through here. Its spare 94th row takes the extra
  // row the save's half-size grab reads below the canvas.
  resource::ImagePixels pictureBuffer;
  // The picture being edited, 0 to 150; the picture slider writes it.
  int16_t currentPicture = 0;
  // The picture last loaded; start-up sets kNothingLoaded before the first load.
  uint16_t loadedPicture = 0;
  // The code the event loop returned last.
  uint8_t lastCode = 0;
  // The painting tool, 0 to 8; the tool buttons write it.
  uint16_t currentTool = 0;

  // A left-button drag is in progress. Set by every PaintAt, cleared by the
  // main loop's idle code.
  bool strokeActive = false;
  // The point of the last PaintAt.
  int16_t lastX = 0;
  int16_t lastY = 0;
  // Corner block of the rectangle being selected. There is an anchor only
  // while anchorX lies on the canvas; the idle code moves it off.
  int16_t anchorX = 0;
  int16_t anchorY = 0;
  // Size in picture pixels of the rectangle in the clipboard; empty while
  // either is 0.
  int16_t clipWidth = 0;
  int16_t clipHeight = 0;
  // The last grabbed rectangle in screen colours, one byte a picture pixel,
  // row stride clipWidth.
  std::array<uint8_t, kClipboardSize> clipboard{};

  // The selected picture colour, 0 to 15; -16 after a pick of colour 0 from the canvas.
  int16_t selectedColour = 0;
  // The slider levels of the selected colour, 0 to 63; only the low bytes count.
  uint16_t redLevel = 0;
  uint16_t greenLevel = 0;
  uint16_t blueLevel = 0;

  // Whether there is a picture on the canvas, the record a save would have
  // written right after the last load or save, and the record taken while a
  // message box covers the canvas.
  bool pictureOnCanvas = false;
  resource::ImageRecord recordInFile;
  std::optional<resource::ImageRecord> recordUnderBox;
};

constinit inline EditorState editorState{};

// The open file holds the operating system's handle, so it lives beside the
// struct; ResetEditorState closes it.
extern resource::ResourceFile ResourceFile;

// Back to the program-start values; closes the file if it is open.
void ResetEditorState();

}  // namespace editor
