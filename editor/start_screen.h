// The screen the editor shows while it starts: a panel over the whole frame
// with the title, a footer and a heading, and the credits under it.
#pragma once

#include "platform/pc/counted_string.h"

namespace editor {

inline constexpr const char* kEditorTitle = "QX Resource Editor Version 1.0";

// The full-screen panel with the title, the footer and the heading, in the
// font current at the call.
void ShowEditorTitle(const platform::CountedString& heading);

// The title screen headed "Credits:" with three credit lines in the small
// font; the default font is current again afterwards.
void ShowEditorCredits();

}  // namespace editor
