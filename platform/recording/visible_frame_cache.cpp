/*
 * Compares the live screen state with the copies taken at the last composing and hands back the
 * stored pixels when they match; otherwise it renews the copies and composes again.
 */
#include "platform/recording/visible_frame_cache.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/mouse_internal.h"
#include "platform/recording/frame_output.h"

namespace platform::detail {

const uint32_t* VisibleFrameCache::Current(bool& changed) {
  const uint8_t* segment = VideoSegment();
  const uint8_t* levels = ColourTableLevels();
  const bool cursorShown = MouseCursorShown();
  // Where the cursor is only matters while it shows.
  const uint16_t column = cursorShown ? MouseColumn() : 0;
  const uint16_t row = cursorShown ? MouseRow() : 0;
  // composed_ is needed because the copies begin as zeros: a zeroed segment and colour table with
  // the cursor hidden would match them before pixels_ was ever composed.
  const bool same = composed_ && cursorShown == cursorShown_ && column == cursorColumn_ &&
                    row == cursorRow_ &&
                    std::memcmp(levels, levels_.data(), levels_.size()) == 0 &&
                    std::memcmp(segment, segment_.data(), segment_.size()) == 0;
  changed = !same;
  if (same) return pixels_.data();
  std::copy(segment, segment + kFrameSize, segment_.begin());
  std::copy(levels, levels + kColourTableBytes, levels_.begin());
  cursorShown_ = cursorShown;
  cursorColumn_ = column;
  cursorRow_ = row;
  ComposeVisibleFrame(pixels_.data());
  composed_ = true;
  return pixels_.data();
}

}  // namespace platform::detail
