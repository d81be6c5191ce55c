/*
 * Decides whether the canvas holds unsaved work by building the record a save would write and
 * comparing it with the one noted at the last load or save. Both sides come from
 * RecordASaveWouldWrite, so what scaling and encoding lose is lost on both and never counts as a
 * change. The state they share lives in editorState.
 */
#include "editor/unsaved_changes.h"

#include "editor/editor_state.h"
#include "editor/picture_io.h"
#include "graphics/scaled_transfer.h"
#include "resource/image_pixels.h"
#include "resource/planar_codec.h"
#include "resource/record_colours.h"

namespace editor {

resource::ImageRecord RecordASaveWouldWrite() {
  // A grab now would take the box's pixels for the picture.
  if (editorState.recordUnderBox) return *editorState.recordUnderBox;
  // The grab's extra row lands in the spare row, as in a save.
  resource::ImagePixels pixels;
  graphics::GrabScaled(pixels.data(), kCanvasX, kCanvasY, kCanvasWidth, kCanvasLastRow + 1,
                       resource::kPictureWidth, resource::kPictureHeight);
  resource::ImageRecord record = editorState.recordBuffer;
  resource::EncodePlanar(pixels, record.planes(), kPictureBase);
  resource::CaptureRecordColours(record, kPictureBase);
  return record;
}

void NoteRecordInFile() {
  editorState.recordInFile = RecordASaveWouldWrite();
  editorState.pictureOnCanvas = true;
}

void ForgetPicture() { editorState.pictureOnCanvas = false; }

bool PictureOnCanvas() { return editorState.pictureOnCanvas; }

void HoldCanvasUnderBox() {
  // An earlier hold must go first, or RecordASaveWouldWrite would return that old record instead
  // of grabbing the canvas.
  editorState.recordUnderBox.reset();
  editorState.recordUnderBox = RecordASaveWouldWrite();
}

void ReleaseCanvasUnderBox() { editorState.recordUnderBox.reset(); }

std::optional<resource::ImageRecord> UnsavedRecord() {
  if (!editorState.pictureOnCanvas) return std::nullopt;
  resource::ImageRecord record = RecordASaveWouldWrite();
  if (record.bytes == editorState.recordInFile.bytes) return std::nullopt;
  return record;
}

}  // namespace editor
