// The editor's state in the window's title, outside the 320 x 200 frame:
// the file, the picture number, the tool, a mark for unsaved changes and
// what this run keeps for recovery,
// "EditQRB - Resource.qrb - picture 7 - large brush * - 2 kept for recovery".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/recovery.h"

namespace editor {

// The resource file's name as a person on this desktop writes it: the
// program's DOS backslashes as slashes, a doubled separator once, and any
// byte outside printable text as \xNN.
std::string TitleFileName(std::string_view dosName);

// The title for the given state; without a picture only the program, the
// file and the keeping. A keep that failed last is named instead of the
// count.
std::string EditorTitle(const std::string& fileName, bool pictureShown, uint16_t picture,
                        uint16_t tool, bool unsaved, const KeepingState& keeping = {});

// Sets the title from the editor's state now.
void ShowStateInTitle();
// The same, with whether the picture has unsaved changes already known.
void ShowStateInTitle(bool unsaved);

}  // namespace editor
