/*
 * Runs the editor from start to end: the command line, the toolkit, the screen layout, the
 * resource file, then the main loop. Each stage leaves its results in editorState, layoutState or
 * toolkitState for the next. The layout is drawn before the file is opened, so a failure is
 * reported in a message box over the finished screen.
 */
#include "editor/editor_program.h"

#include <cstdio>
#include <string>

#include "editor/command_line.h"
#include "editor/editor_state.h"
#include "editor/layout.h"
#include "editor/main_loop.h"
#include "editor/recovery.h"
#include "editor/painting/painting_state.h"
#include "editor/painting/tools.h"
#include "editor/start_screen.h"
#include "editor/unsaved_changes.h"
#include "editor/window_title.h"
#include "graphics/fonts.h"
#include "resource/resource_file_notes.h"
#include "toolkit/control.h"
#include "toolkit/message_box.h"
#include "toolkit/mouse.h"
#include "toolkit/toolkit.h"

namespace editor {

namespace {

// Copies the current font before the default one is selected; the other way round, the controls
// would get the default font.
void SetControlLook() {
  toolkit::toolkitState.controlFont = graphics::graphicsState.currentFont;
  toolkit::toolkitState.sliderThickness = toolkit::toolkitState.controlFont.height;
  graphics::SelectDefaultFont();
}

// Opens the file, saying on standard error why not, or that what opened is
// plainly not a resource file; the screen says what it always said.
bool OpenTheResourceFile() {
  // Joined without a separator, so the directory must be empty or already end in one.
  const std::string name = std::string(editorState.resourceDirectory.View()) + kResourceFileName;
  if (!resource::OpenResourceFile(ResourceFile, platform::CountedString(name))) {
    std::fprintf(stderr, "%s\n",
                 resource::OpenProblemLine("EditQRB", name, platform::FileAccess::ReadWrite).c_str());
    return false;
  }
  // Only a warning: the file stays open and the editor goes on.
  if (auto warning = resource::NotAResourceFileLine("EditQRB", name)) {
    std::fprintf(stderr, "%s\n", warning->c_str());
  }
  return true;
}

}  // namespace

int RunEditQRB() {
  if (!ReadCommandLine()) return 0;
  editorState.selectedColour = 0;
  SetControlLook();
  toolkit::ToolkitStart(0, 0, false, false);
  ShowEditorCredits();
  LayOutEditorScreen();
  editorState.anchorY = kAnchorDropped;
  editorState.currentTool = Dot;

  if (!OpenTheResourceFile()) {
    toolkit::MouseShow();
    toolkit::MessageBox(platform::CountedString(kMissingFileMessage), kMissingFileColour);
    toolkit::ToolkitStop();
    return 0;
  }

  editorState.currentTool = Dot;
  editorState.currentPicture = 0;
  // 255 lies above the last picture number, 150, so it differs from currentPicture and from every
  // valid picture.
  editorState.loadedPicture = kNothingLoaded;
  ShowStateInTitle();
  toolkit::MouseShow();
  RunMainLoop();
  toolkit::ToolkitStop();
  ReportKeptPictures();
  return 0;
}

void ResetEditor() {
  ResetEditorState();
  ResetLayout();
  ResetRecovery();
}

}  // namespace editor
