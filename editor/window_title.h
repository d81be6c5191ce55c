// The editor's state in the window's title, outside the 320 x 200 frame:
// the file, the picture number, the tool and a mark for unsaved changes,
// "EditQRB - Resource.qrb - picture 7 - large brush *".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace editor {

// The resource file's name as a person on this desktop writes it: the
// program's DOS backslashes as slashes, a doubled separator once.
std::string TitleFileName(std::string_view dosName);

// The title for the given state; without a picture only the program and
// the file.
std::string EditorTitle(const std::string& fileName, bool pictureShown, uint16_t picture,
                        uint16_t tool, bool unsaved);

// Sets the title from the editor's state now.
void ShowStateInTitle();

}  // namespace editor
