/*
 * Turns Control records into pixels in the draw target. DrawControlList walks a chain and hands
 * its records to DrawControl, which makes the control font current, gets the extent from
 * ControlSize and lets DrawBody paint bevel, face and then the content by kind. Colours and the
 * active control come from toolkitState, the font measures from graphicsState. Widths and heights
 * are distances between inclusive corners, one less than the pixel count, which is why + 1 and - 1
 * recur in the arithmetic.
 */
#include "toolkit/control_drawing.h"

#include <algorithm>
#include <string_view>

#include "graphics/fonts.h"
#include "graphics/frame.h"
#include "graphics/mono_bitmap.h"
#include "graphics/panels.h"
#include "graphics/primitives.h"
#include "toolkit/mouse.h"

namespace toolkit {

namespace {

// The colours and offset of one drawing: normal or pressed.
struct Look {
  uint8_t topLeft;
  uint8_t bottomRight;
  uint16_t shift;  // the content moves down one pixel when pressed
  bool pressed;
};

Look LookOf(const Control& control, bool pressed) {
  // The pressed look swaps the light and dark edges, so the bevel seems sunken. Without
  // ShowsPressed a pressed control looks the same as a released one.
  if ((control.flags & ShowsPressed) != 0 && pressed) {
    return Look{toolkitState.darkColour, toolkitState.lightColour, 1, true};
  }
  return Look{toolkitState.lightColour, toolkitState.darkColour, 0, false};
}

// The two flags cancel out: a bevel width of 2 gives 3 rings with BevelPlus, 1 with BevelMinus and
// 2 with both.
int16_t BevelRings(const Control& control) {
  int16_t rings = toolkitState.bevelWidth;
  if ((control.flags & BevelPlus) != 0) ++rings;
  if ((control.flags & BevelMinus) != 0) --rings;
  return rings;
}

uint8_t FaceOf(const Control& control) {
  // A toggle that is on carries its face colour in the low byte: span 0x010E gives colour 0x0E,
  // while 0x000E is off and gets the common face.
  if (control.kind == ControlKind::IconToggle && control.span >= ToggleOnBit) {
    return static_cast<uint8_t>(control.span & ToggleColourMask);
  }
  return toolkitState.faceColour;
}

void DrawIcon(const Control& control, uint16_t h, uint8_t ink, const Look& look) {
  const auto* bitmap = std::get_if<const graphics::MonoBitmap*>(&control.data);
  // Two different misses: data may hold another alternative, or a bitmap pointer that is null.
  // Either way only bevel and face appear.
  if (bitmap == nullptr || *bitmap == nullptr) return;
  const uint16_t x = static_cast<uint16_t>(control.x);
  // Centred in the h + 1 pixel rows of the face: h = 15 and 10 rows give 6 / 2 = 3 rows above.
  const uint16_t centring = static_cast<uint16_t>(h - (*bitmap)->rows + 1) / 2;
  const uint16_t y = static_cast<uint16_t>(control.y + look.shift + centring);
  graphics::DrawBitmap(**bitmap, control.value, x, y, ink);
}

// The text a TextField or CaptionButton shows; for a cycling caption list,
// node `value` of it. Null when there is none.
const platform::CountedString* ShownText(const Control& control) {
  if (const auto* text = std::get_if<platform::CountedString*>(&control.data)) return *text;
  const auto* first = std::get_if<const CaptionNode*>(&control.data);
  if (first == nullptr || control.kind != ControlKind::CaptionButton ||
      (control.flags & Cycle) == 0) {
    return nullptr;
  }
  const CaptionNode* node = *first;
  // Value 2 follows two links to the third caption. An index past the end of the list yields null,
  // so no caption is drawn.
  for (uint16_t i = 0; i < control.value && node != nullptr; ++i) node = node->next;
  return node != nullptr ? &node->caption : nullptr;
}

void DrawCaption(const Control& control, uint16_t w, uint8_t ink, const Look& look) {
  const platform::CountedString* text = ShownText(control);
  if (text == nullptr) return;
  const uint16_t a = graphics::graphicsState.currentFont.advance;
  const uint16_t t = graphics::graphicsState.currentFont.height;
  // Text longer than span is cut, which also keeps the centring difference below from going
  // negative.
  const uint16_t n = std::min<uint16_t>(text->length, control.span);
  // With span 10, advance 8 and 4 characters, w is 79 and the text starts (79 - 32 + 1) / 2 = 24
  // pixels in.
  const uint16_t tx = static_cast<uint16_t>(control.x + static_cast<uint16_t>(w - n * a + 1) / 2);
  const uint16_t y = static_cast<uint16_t>(control.y);
  // The cursor position counts from 1, and 0 means no cursor. Position 3 with advance 8 fills tx +
  // 16 to tx + 23. The block goes down before the text, so the character on it stays readable.
  if (control.kind == ControlKind::TextField && control.value != 0) {
    graphics::FillRect(static_cast<uint16_t>(tx + (control.value - 1) * a), y,
                       static_cast<uint16_t>(tx + control.value * a - 1),
                       static_cast<uint16_t>(y + t), look.bottomRight);
  }
  const platform::CountedString shown(std::string_view(text->chars.data(), n));
  graphics::DrawText(shown, tx, static_cast<uint16_t>(y + look.shift), ink);
}

// Where the thumb sits along the track: value x span / limit, the product
// kept to 16 bits. A limit of 0 puts it at the start.
uint16_t ThumbOffset(const Control& control) {
  if (control.limit == 0) return 0;
  // Value 50 of limit 200 on a span of 100 gives 5000 / 200 = 25. Value equal to limit lands on
  // span, the far end, as long as the product stays below 65,536.
  return static_cast<uint16_t>(control.value * control.span) / control.limit;
}

void DrawSlider(const Control& control, uint16_t w, uint16_t h, uint8_t ink) {
  const uint16_t x = static_cast<uint16_t>(control.x);
  const uint16_t y = static_cast<uint16_t>(control.y);
  if (control.kind == ControlKind::HSlider) {
    graphics::DrawHLine(x, static_cast<uint16_t>(y + h / 2), static_cast<uint16_t>(w + 1), ink);
    graphics::DrawVLine(static_cast<uint16_t>(x + ThumbOffset(control)), y,
                        static_cast<uint16_t>(h + 1), ink);
  } else {
    graphics::DrawVLine(static_cast<uint16_t>(x + w / 2), y, static_cast<uint16_t>(h + 1), ink);
    graphics::DrawHLine(x, static_cast<uint16_t>(y + ThumbOffset(control)),
                        static_cast<uint16_t>(w + 1), ink);
  }
}

// The handler runs with the control font current, and it gets the control itself, not a copy, so
// it may change it.
void DrawCustom(Control& control, const Look& look) {
  const auto* handlers = std::get_if<const CustomHandlers*>(&control.data);
  if (handlers == nullptr || *handlers == nullptr || (*handlers)->onDraw == nullptr) return;
  (*handlers)->onDraw(&control, look.pressed);
}

void DrawBody(Control& control, bool pressed, uint16_t w, uint16_t h) {
  const uint8_t ink =
      (control.flags & Disabled) != 0 ? toolkitState.darkColour : toolkitState.textColour;
  const Look look = LookOf(control, pressed);
  const uint16_t x = static_cast<uint16_t>(control.x);
  const uint16_t y = static_cast<uint16_t>(control.y);
  if ((control.flags & NoBevel) == 0) {
    graphics::DrawBevel(x, y, w, h, look.topLeft, look.bottomRight, BevelRings(control));
  }
  // With NoFill the earlier pixels stay, so old content shows through unless the background is
  // redrawn first.
  if ((control.flags & NoFill) == 0) {
    graphics::FillRect(x, y, static_cast<uint16_t>(x + w), static_cast<uint16_t>(y + h),
                       FaceOf(control));
  }
  // No default is needed, since DrawControl lets only known kinds through.
  switch (control.kind) {
    case ControlKind::Icon:
    case ControlKind::IconToggle:
      DrawIcon(control, h, ink, look);
      break;
    case ControlKind::TextField:
    case ControlKind::CaptionButton:
      DrawCaption(control, w, ink, look);
      break;
    case ControlKind::HSlider:
    case ControlKind::VSlider:
      DrawSlider(control, w, h, ink);
      break;
    case ControlKind::Custom:
      DrawCustom(control, look);
      break;
  }
}

}  // namespace

void ControlSize(const Control* control, uint16_t& w, uint16_t& h) {
  if (control == nullptr) return;
  const uint16_t a = graphics::graphicsState.currentFont.advance;
  const uint16_t t = graphics::graphicsState.currentFont.height;
  switch (control->kind) {
    case ControlKind::Icon:
    case ControlKind::IconToggle:
      w = a;
      h = t;
      break;
    case ControlKind::TextField:
    case ControlKind::CaptionButton:
      // Span characters fill exactly span * a pixels: 10 characters of advance 8 give w = 79,
      // columns 0 to 79.
      w = static_cast<uint16_t>(control->span * a - 1);
      h = t;
      break;
    case ControlKind::HSlider:
      w = control->span;
      h = toolkitState.sliderThickness;
      break;
    case ControlKind::VSlider:
      w = toolkitState.sliderThickness;
      h = control->span;
      break;
    case ControlKind::Custom:
      w = control->span;
      h = control->limit;
      break;
  }
}

void DrawControl(Control* control, bool pressed) {
  // Hiding and showing must stay paired, so there is no early return for a null or hidden control,
  // and doubleBuffered must not change in between, for instance in an onDraw handler.
  if (!graphics::graphicsState.doubleBuffered) MouseHide();
  const graphics::FontDescriptor remembered = graphics::graphicsState.currentFont;
  // Has to come before ControlSize, which measures icons and text kinds in the current font.
  graphics::graphicsState.currentFont = toolkitState.controlFont;
  uint16_t w = 0;
  uint16_t h = 0;
  ControlSize(control, w, h);
  if (control != nullptr && (control->flags & Hidden) == 0 && KnownKind(control->kind)) {
    DrawBody(*control, pressed, w, h);
  }
  graphics::graphicsState.currentFont = remembered;
  if (!graphics::graphicsState.doubleBuffered) MouseShow();
}

void DrawControlList(Control* first) {
  // The link is read after the control is drawn, so an onDraw handler must leave its control
  // alive. With no active control the comparison never matches.
  for (Control* control = first; control != nullptr; control = control->next) {
    DrawControl(control, control == toolkitState.activeControl);
  }
}

}  // namespace toolkit
