/*
 * Walks a linked list of controls and reports the hot key of the first one an event selects, by
 * key byte or by button and position. Controls are measured during the walk, so the toolkit's
 * control font stands in as the current font until the walk ends.
 */
#include "toolkit/hit_test.h"

#include "graphics/fonts.h"
#include "toolkit/control_drawing.h"

namespace toolkit {

namespace {

uint8_t UpperCase(uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - ('a' - 'A')) : key;
}

// A hotKey of 'S' answers both 's' and 'S', but a hotKey of 's' answers only 's', since only the
// typed key is folded.
bool MatchesKey(const Control& control, uint8_t key) {
  return (control.flags & HotKeyActive) != 0 &&
         (control.hotKey == key || control.hotKey == UpperCase(key));
}

bool MatchesMouse(const Control& control, uint16_t eventFlags, uint16_t x, uint16_t y, uint16_t w,
                  uint16_t h) {
  const uint16_t buttons = control.flags & (LeftButton | RightButton);
  if ((eventFlags & EventButtons & buttons) == 0) return false;
  // Without ClickOnly, a button still held down matches again on later live polls; with it, only a
  // press taken from the queue counts.
  if ((control.flags & ClickOnly) != 0 && (eventFlags & EventQueued) == 0) return false;
  // The far edges count as inside: a control at x 10 with w 20 takes columns 10 to 30.
  return PointInRect(static_cast<int16_t>(x), static_cast<int16_t>(y), control.x,
                     static_cast<int16_t>(control.x + w), control.y,
                     static_cast<int16_t>(control.y + h));
}

// The first control that matches, or null.
Control* FirstMatch(Control* first, uint16_t eventFlags, uint8_t key, uint16_t x, uint16_t y) {
  for (Control* control = first; control != nullptr; control = control->next) {
    uint16_t w = 0;
    uint16_t h = 0;
    ControlSize(control, w, h);
    if ((control->flags & (Disabled | Hidden)) != 0 || !KnownKind(control->kind)) continue;
    if (MatchesKey(*control, key) || MatchesMouse(*control, eventFlags, x, y, w, h)) {
      return control;
    }
  }
  return nullptr;
}

}  // namespace

bool PointInRect(int16_t px, int16_t py, int16_t left, int16_t right, int16_t top, int16_t bottom) {
  return left <= px && px <= right && top <= py && py <= bottom;
}

uint16_t HitTest(Control* first, uint16_t eventFlags, uint8_t key, uint16_t x, uint16_t y,
                 Control*& found) {
  const graphics::FontDescriptor remembered = graphics::graphicsState.currentFont;
  graphics::graphicsState.currentFont = toolkitState.controlFont;
  Control* const match = FirstMatch(first, eventFlags, key, x, y);
  graphics::graphicsState.currentFont = remembered;
  // A match whose hotKey is 0 also ends the walk, and is reported as no match.
  if (match == nullptr || match->hotKey == 0) return 0;
  found = match;
  return match->hotKey;
}

}  // namespace toolkit
