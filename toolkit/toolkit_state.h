// Everything the toolkit changes while it runs, held in one struct so that
// putting it back to its program-start state is one assignment. The
// programs name its members where they use them (toolkitState.activeControl).
// The back frame, once made, is kept for the rest of the run and is not part
// of it.
#pragma once

#include <cstdint>

#include "graphics/font_descriptor.h"
#include "platform/pc/counted_string.h"
#include "platform/pc/mouse_driver.h"
#include "toolkit/control_record.h"
#include "toolkit/mouse_event_ring.h"

namespace toolkit {

namespace detail {

// The message box's text. It lives as long as the program, so the box can
// still be drawn by a later event loop while it is the active control; every
// MessageBox writes it before the box is shown.
inline platform::CountedString messageBoxText;

}  // namespace detail

struct ToolkitState {
  // The look settings, changeable by the application at any time.
  uint8_t lightColour = 7;       // bevel top and left in the normal look
  uint8_t darkColour = 8;        // bevel bottom and right; ink of Disabled controls
  uint8_t faceColour = 1;        // face fill
  uint8_t textColour = 14;       // ink of captions, icons and slider lines
  int16_t bevelWidth = 2;        // rings of a bevel
  uint16_t sliderThickness = 4;  // the cross size of sliders
  // The font controls are sized and drawn with.
  graphics::FontDescriptor controlFont = graphics::DefaultFont;

  // The control last activated, drawn pressed; null when none.
  Control* activeControl = nullptr;
  // The first control of the application's current list; null at start.
  Control* currentList = nullptr;

  // True between ToolkitStart and ToolkitStop.
  bool toolkitStarted = false;

  // Ticks from one mouse poll to the next, and from one idle code to the next.
  uint16_t pollInterval = 1;
  uint16_t idleInterval = 12;
  // Tick counts of the last poll and of the last idle code.
  uint16_t lastPollTick = 0;
  uint16_t lastIdleTick = 0;
  // The last pass that returned gave the idle code, having polled and found
  // no button held: what follows may sleep until input (WaitAfterIdleCode).
  bool quietIdle = false;
  // The pointer in screen pixels as last polled by the event loop. It
  // carries over from one call to the next, so a key that activates a slider
  // or a Custom control before the first poll of a call passes the last
  // known position (0, 0 before any poll at all).
  uint16_t pointerX = 0;
  uint16_t pointerY = 0;

  // The presses the driver reported and the event loop has not taken yet.
  MouseEventRing eventRing{};
  // True between MouseInstallHandler and MouseRestoreHandler.
  bool handlerInstalled = false;
  // What the driver handed back when our handler was swapped in.
  platform::MouseUserHandler previousHandler = nullptr;
  uint16_t previousMask = 0;

  // The toolkit's own button for messages.
  Control messageBoxControl{.next = nullptr,
                            .data = &detail::messageBoxText,
                            .target = nullptr,
                            .hotKey = 13,
                            .value = 0,
                            .span = 0,
                            .limit = 0,
                            .x = 0,
                            .y = 97,
                            .flags = LeftButton | ClickOnly | ShowsPressed,
                            .kind = ControlKind::CaptionButton};

  // The scan code of an extended key held back for the next ReadKey.
  uint8_t heldScanCode = 0;
};

constinit inline ToolkitState toolkitState{};

}  // namespace toolkit
