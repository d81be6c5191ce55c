// What the painting tools keep between calls: the stroke in progress, the
// corner of the rectangle being selected and the last grabbed rectangle.
#pragma once

#include <array>
#include <cstdint>

#include "editor/editor_state.h"

namespace editor {

// What each name means is told in EditorState.
inline bool& StrokeActive = editorState.strokeActive;
inline int16_t& LastX = editorState.lastX;
inline int16_t& LastY = editorState.lastY;
inline int16_t& AnchorX = editorState.anchorX;
inline int16_t& AnchorY = editorState.anchorY;
inline int16_t& ClipWidth = editorState.clipWidth;
inline int16_t& ClipHeight = editorState.clipHeight;
inline std::array<uint8_t, kClipboardSize>& Clipboard = editorState.clipboard;

// True while the clipboard holds a rectangle.
bool ClipboardFilled();

// True when a width x height rectangle, with the extra row a transfer
// reaches, fits in the clipboard and in the picture sizes the scaled
// transfers take (1 to 255).
bool ClipboardHolds(int16_t width, int16_t height);

}  // namespace editor
