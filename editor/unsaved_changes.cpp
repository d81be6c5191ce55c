/*
 * Detects unsaved work by building the record a save would produce and comparing its bytes with a
 * snapshot built the same way after the last load or save. Whatever halving the canvas loses is
 * lost on both sides, so it never counts as a change. The state lives in editorState, and the
 * snapshot is compared only while a picture is on the canvas.
 */
#include "editor/unsaved_changes.h"

#include "editor/editor_state.h"
#include "editor/picture_io.h"
#include "graphics/scaled_transfer.h"
#include "resource/image_pixels.h"
#include "resource/planar_codec.h"
#include "resource/record_colours.h"

namespace editor {

namespace {

bool& pictureOnCanvas = editorState.pictureOnCanvas;
resource::ImageRecord& recordInFile = editorState.recordInFile;
std::optional<resource::ImageRecord>& recordUnderBox = editorState.recordUnderBox;

}  // namespace

resource::ImageRecord RecordASaveWouldWrite() {
  if (recordUnderBox) return *recordUnderBox;
  // The grab's extra row lands in the spare row, as in a save.
  resource::ImagePixels pixels;
  graphics::GrabScaled(pixels.data(), kCanvasX, kCanvasY, kCanvasWidth, kCanvasLastRow + 1,
                       resource::kPictureWidth, resource::kPictureHeight);
  // Starts from a copy, so whatever the planes and colours do not overwrite carries over and
  // RecordBuffer itself stays untouched.
  resource::ImageRecord record = RecordBuffer;
  resource::EncodePlanar(pixels, record.planes(), kPictureBase);
  resource::CaptureRecordColours(record, kPictureBase);
  return record;
}

void NoteRecordInFile() {
  recordInFile = RecordASaveWouldWrite();
  pictureOnCanvas = true;
}

void ForgetPicture() { pictureOnCanvas = false; }

bool PictureOnCanvas() { return pictureOnCanvas; }

void HoldCanvasUnderBox() {
  // Must come first: with a record still held, the next call would return that old one instead of
  // grabbing the canvas.
  recordUnderBox.reset();
  recordUnderBox = RecordASaveWouldWrite();
}

void ReleaseCanvasUnderBox() { recordUnderBox.reset(); }

std::optional<resource::ImageRecord> UnsavedRecord() {
  if (!pictureOnCanvas) return std::nullopt;
  resource::ImageRecord record = RecordASaveWouldWrite();
  if (record.bytes == recordInFile.bytes) return std::nullopt;
  return record;
}

}  // namespace editor
