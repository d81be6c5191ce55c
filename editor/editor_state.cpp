#include "editor/editor_state.h"

namespace editor {

platform::CountedString ResourceDirectory;
resource::ResourceFile ResourceFile;
resource::ImageRecord RecordBuffer;
resource::ImagePixels PictureBuffer;
int16_t CurrentPicture = 0;
uint16_t LoadedPicture = 0;
uint8_t LastCode = 0;
uint16_t CurrentTool = 0;

void ResetEditorState() {
  ResourceDirectory = platform::CountedString();
  if (ResourceFile.IsOpen()) ResourceFile.Close();
  ResourceFile.TakeError();
  RecordBuffer = resource::ImageRecord();
  PictureBuffer = resource::ImagePixels();
  CurrentPicture = 0;
  LoadedPicture = 0;
  LastCode = 0;
  CurrentTool = 0;
}

}  // namespace editor
