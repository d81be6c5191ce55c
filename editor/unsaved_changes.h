// Whether the picture on the canvas differs from its record in the file:
// the record a save would write now, set against the one a save would have
// written right after the last load or save. A picture painted and painted
// back is therefore no change.
#pragma once

#include <optional>

#include "resource/image_record.h"

namespace editor {

// What a save would write now: the canvas grabbed at half size and encoded,
// the five custom colours from the colour table and the type in
// editorState.recordBuffer. Changes nothing, editorState.pictureBuffer
// included.
resource::ImageRecord RecordASaveWouldWrite();

// After a load or a save that reached the file: the canvas is as the file
// has it.
void NoteRecordInFile();
// The main loop is done: there is no picture to lose any more.
void ForgetPicture();
bool PictureOnCanvas();

// While a message box covers the canvas, the record a save would write is
// the one taken just before the box came up.
void HoldCanvasUnderBox();
void ReleaseCanvasUnderBox();

// The record a save would write, when it differs from the file's; nothing
// when there is no picture or no change.
std::optional<resource::ImageRecord> UnsavedRecord();

}  // namespace editor
