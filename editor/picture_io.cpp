#include "editor/picture_io.h"

#include "editor/editor_state.h"
#include "editor/layout.h"
#include "graphics/scaled_transfer.h"
#include "resource/picture_transfer.h"
#include "toolkit/control_drawing.h"
#include "toolkit/mouse.h"

namespace editor {

uint16_t PictureTypeForToggle(uint16_t toggleValue) {
  return toggleValue == 0 ? resource::kNormalPicture : resource::kOverlayPicture;
}

uint16_t ToggleValueForType(uint16_t pictureType) {
  return pictureType == resource::kNormalPicture ? 0 : 1;
}

void LoadCurrentPicture() {
  resource::LoadPicture(ResourceFile, editorState.recordBuffer, editorState.pictureBuffer,
                        static_cast<uint16_t>(editorState.currentPicture), kPictureBase);
  layoutState.typeToggle.value = ToggleValueForType(editorState.recordBuffer.pictureType());
  editorState.loadedPicture = static_cast<uint16_t>(editorState.currentPicture);

  toolkit::MouseHide();
  graphics::DrawScaled(editorState.pictureBuffer.data(), kCanvasX, kCanvasY, kCanvasWidth,
                       kCanvasLastRow, resource::kPictureWidth, resource::kPictureHeight, 0, false);
  toolkit::DrawControl(&layoutState.colourStrip, false);
  toolkit::DrawControl(&layoutState.typeToggle, false);
  toolkit::MouseShow();
}

bool SaveCurrentPicture() {
  toolkit::MouseHide();
  // One row more than the picture: the row below the canvas lands in the
  // buffer's spare row, which is never encoded.
  graphics::GrabScaled(editorState.pictureBuffer.data(), kCanvasX, kCanvasY, kCanvasWidth,
                       kCanvasLastRow + 1, resource::kPictureWidth, resource::kPictureHeight);
  toolkit::MouseShow();
  // A load beyond the end of the file leaves a read error pending; it says
  // nothing about this save, so it goes before the save's own seek.
  ResourceFile.TakeError();
  resource::SavePicture(ResourceFile, editorState.recordBuffer, editorState.pictureBuffer,
                        static_cast<uint16_t>(editorState.currentPicture), kPictureBase);
  // The first failure of the seek or the write stays pending.
  if (ResourceFile.TakeError() != 0) return false;
  ResourceFile.Flush();
  return ResourceFile.TakeError() == 0;
}

}  // namespace editor
