/*
 * Resets the editor's shared state, closing the resource file first.
 */
#include "editor/editor_state.h"

namespace editor {

resource::ResourceFile ResourceFile;

void ResetEditorState() {
  if (ResourceFile.IsOpen()) ResourceFile.Close();
  ResourceFile.TakeError();
  editorState = {};
}

}  // namespace editor
