// Whether the clipboard holds a rectangle and whether one fits. The
// clipboard and the rest of what the painting tools keep between calls (the
// stroke in progress, the corner of the rectangle being selected) are
// members of EditorState.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace editor {

// An anchor coordinate outside the canvas: no rectangle is being selected.
inline constexpr int16_t kAnchorDropped = 400;

// True while the clipboard holds a rectangle.
bool ClipboardFilled();

// True when a width x height rectangle, with the extra row a transfer
// reaches, fits in the clipboard and in the picture sizes the scaled
// transfers take (1 to 255).
bool ClipboardHolds(int16_t width, int16_t height);

}  // namespace editor
