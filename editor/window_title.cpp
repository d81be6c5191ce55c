/*
 * Builds the window title from the editor's state and hands it to the platform. ShowStateInTitle
 * gathers the state, TitleFileName tidies the path, and EditorTitle joins the parts from its
 * arguments alone.
 */
#include "editor/window_title.h"

#include <string>

#include "editor/editor_state.h"
#include "editor/painting/tools.h"
#include "editor/unsaved_changes.h"
#include "platform/files/printable_text.h"
#include "platform/machine/window_title.h"
#include "platform/script/shown_file_name.h"

namespace editor {

std::string TitleFileName(std::string_view dosName) {
  std::string name;
  for (const char c : dosName) {
    const char shown = c == '\\' ? '/' : c;
    // Tested after the backslash is mapped, so a mixed pair collapses too: A\/B gives A/B.
    if (shown == '/' && !name.empty() && name.back() == '/') continue;
    name += shown;
  }
  return platform::PrintableText(name);
}

std::string EditorTitle(const std::string& fileName, bool pictureShown, uint16_t picture,
                        uint16_t tool, bool unsaved, const KeepingState& keeping) {
  std::string title = "EditQRB - " + fileName;
  if (pictureShown) {
    title += " - picture " + std::to_string(picture);
    // A tool number ToolOf does not find drops only the name; the unsaved mark still follows.
    if (const ToolInfo* const shown = ToolOf(tool)) title += " - " + std::string(shown->name);
    if (unsaved) title += " *";
  }
  if (keeping.notKept) {
    // The test is for presence, not value, so picture 0 is reported too.
    title += " - picture " + std::to_string(*keeping.notKept) + " not kept for recovery";
  } else if (keeping.kept > 0) {
    title += " - " + std::to_string(keeping.kept) + " kept for recovery";
    if (!keeping.elsewhere.empty()) title += " in " + platform::PrintableText(keeping.elsewhere);
  }
  return title;
}

// With a picture shown, this compares a whole record; the overload spares that to a caller who
// knows the answer.
void ShowStateInTitle() { ShowStateInTitle(UnsavedRecord().has_value()); }

void ShowStateInTitle(bool unsaved) {
  const std::string fileName = platform::ShownFileName(
      TitleFileName(std::string(editorState.resourceDirectory.View()) + kResourceFileName));
  platform::SetWindowTitle(EditorTitle(fileName, PictureOnCanvas(), editorState.loadedPicture,
                                       editorState.currentTool, unsaved, CurrentKeepingState()));
}

}  // namespace editor
