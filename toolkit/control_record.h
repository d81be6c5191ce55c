// The widget record of the toolkit. Every button, caption, text field,
// slider and application-drawn area is one Control; controls are chained
// into singly linked lists through `next`, and the application hands its
// current list to the event loop.
//
// What `data` shows and what `target` receives depend on the kind, so both
// are typed: a control holds exactly one of the alternatives its kind uses,
// and code that reads them asks for the alternative it expects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "graphics/fonts.h"
#include "graphics/mono_bitmap.h"
#include "platform/pc/counted_string.h"

namespace toolkit {

struct Control;

// The seven kinds, with their fixed numbers. Any other number is neither
// drawn, found by hit testing nor activated.
enum class ControlKind : uint8_t {
  Icon = 0,
  IconToggle = 1,
  TextField = 2,
  CaptionButton = 3,
  HSlider = 4,
  VSlider = 5,
  Custom = 6,
};

// True for the seven kinds above.
inline constexpr bool KnownKind(ControlKind kind) {
  return static_cast<uint8_t>(kind) <= static_cast<uint8_t>(ControlKind::Custom);
}

// The flag bits. Bit 0x0004 has no meaning.
inline constexpr uint16_t LeftButton = 0x0001;
inline constexpr uint16_t RightButton = 0x0002;
inline constexpr uint16_t ClickOnly = 0x0008;     // only a queued press, never a held button
inline constexpr uint16_t HotKeyActive = 0x0010;  // the hot key activates it
inline constexpr uint16_t ShowsPressed = 0x0020;  // has a pressed look
inline constexpr uint16_t Disabled = 0x0040;      // dark ink, ignored by hit testing
inline constexpr uint16_t Hidden = 0x0080;        // not drawn, ignored by hit testing
inline constexpr uint16_t NoBevel = 0x0100;
inline constexpr uint16_t NoFill = 0x0200;
inline constexpr uint16_t StepUp = 0x0400;
inline constexpr uint16_t StepDown = 0x0800;
inline constexpr uint16_t Cycle = 0x1000;        // steps wrap; a CaptionButton cycles captions
inline constexpr uint16_t BevelPlus = 0x2000;    // bevel one ring wider
inline constexpr uint16_t BevelMinus = 0x4000;   // bevel one ring narrower
inline constexpr uint16_t ActOnTarget = 0x8000;  // steps act on the control in `target`

// The on-state bit and the on-colour byte of an IconToggle's `span`.
inline constexpr uint16_t ToggleOnBit = 0x0100;
inline constexpr uint16_t ToggleColourMask = 0x00FF;

// One caption of a cycling CaptionButton's list; index 0 is the first node.
struct CaptionNode {
  const CaptionNode* next = nullptr;
  platform::CountedString caption;
};

// The handlers of a Custom control. Either may be null.
struct CustomHandlers {
  // Called on activation with the pointer in screen pixels and relative to
  // the control's top-left corner (differences taken modulo 65,536).
  void (*onPointer)(uint16_t x, uint16_t y, uint16_t relX, uint16_t relY,
                    Control* control) = nullptr;
  // Called by DrawControl after the bevel and the face.
  void (*onDraw)(Control* control, bool pressed) = nullptr;
};

// What a Custom control without onPointer reports through its target.
struct PointerReport {
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t relX = 0;
  uint16_t relY = 0;
  Control* control = nullptr;
};

// What a control shows, by kind:
//   Icon, IconToggle  - a MonoBitmap whose frame `value` is drawn, or none;
//   TextField         - the CountedString shown and edited;
//   CaptionButton     - its caption; with Cycle, the first CaptionNode;
//   HSlider, VSlider  - not shown; the variable written when `target` is none;
//   Custom            - its CustomHandlers, or none.
using ControlData = std::variant<std::nullptr_t, const graphics::MonoBitmap*,
                                 platform::CountedString*, const CaptionNode*, uint16_t*,
                                 int16_t*, const CustomHandlers*>;

// What activation writes, by kind:
//   Icon             - a 16-bit variable that receives `value`; with
//                      ActOnTarget, the Control whose value is stepped;
//   IconToggle       - a boolean that receives the on state;
//   TextField        - the CountedString that receives the accepted text
//                      (none: `data` itself);
//   CaptionButton    - a 16-bit variable for the caption index (Cycle only);
//   HSlider, VSlider - a 16-bit variable that receives `value`;
//   Custom           - a PointerReport, filled when there is no onPointer;
//                      with an onPointer it is the handler's to use.
// A 16-bit variable may be signed or unsigned; it receives the 16 bits.
using ControlTarget = std::variant<std::nullptr_t, uint16_t*, int16_t*, Control*, bool*,
                                   platform::CountedString*, PointerReport*>;

// The widget record. Fields in their fixed order.
struct Control {
  Control* next = nullptr;  // null ends the list
  ControlData data = nullptr;
  ControlTarget target = nullptr;
  uint16_t hotKey = 0;  // key code in the low byte; also the code the loop returns; 0: never activated
  uint16_t value = 0;   // frame, step, cursor, caption index or slider position
  uint16_t span = 0;    // characters, track length, width, or the toggle's colour and on-bit
  uint16_t limit = 0;   // largest value, text capacity plus one, or height
  int16_t x = 0;        // top-left corner in screen pixels
  int16_t y = 0;
  uint16_t flags = 0;
  ControlKind kind = ControlKind::Icon;
};

}  // namespace toolkit
