// The window's rule for a release the display saw but sent no event for:
// a button down in the machine that the display calls up, with no event
// for it since the display was asked, is released; the display's button
// mask is read as the X protocol numbers its buttons.
#include "platform/window/held_buttons.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/pc/mouse_driver.h"

namespace {

using platform::kLeftButton;
using platform::kMiddleButton;
using platform::kRightButton;
using platform::detail::ButtonsOfXMask;
using platform::detail::HeldButtons;

constexpr uint16_t kAll = kLeftButton | kMiddleButton | kRightButton;

// The state mask's bits as the X protocol numbers them (X.h's names).
constexpr unsigned int ShiftMask = 1u << 0;
constexpr unsigned int LockMask = 1u << 1;
constexpr unsigned int ControlMask = 1u << 2;
constexpr unsigned int Mod2Mask = 1u << 4;
constexpr unsigned int Button1Mask = 1u << 8;
constexpr unsigned int Button2Mask = 1u << 9;
constexpr unsigned int Button3Mask = 1u << 10;
constexpr unsigned int Button4Mask = 1u << 11;
constexpr unsigned int Button5Mask = 1u << 12;

using Events = std::vector<std::pair<uint16_t, bool>>;  // button bit, down

struct Case {
  const char* name;
  Events before;      // handed to the machine before the display was asked
  unsigned int mask;  // the display's answer, an X state mask
  Events since;       // events the display sent before its answer, handled after it
  bool asked;         // whether the display is asked at all
  uint16_t lost;      // the releases the machine is given
};

TEST(HeldButtons, AReleaseIsGivenWhenTheDisplayHasTheButtonUpAndNoEventCameSince) {
  const Case cases[] = {
      {"no button down: the display is not asked", {}, 0, {}, false, 0},
      {"pressed and released: not asked", {{kLeftButton, true}, {kLeftButton, false}}, 0, {},
       false, 0},
      {"left up with no event", {{kLeftButton, true}}, 0, {}, true, kLeftButton},
      {"left still down", {{kLeftButton, true}}, Button1Mask, {}, true, 0},
      {"left's release came behind the answer", {{kLeftButton, true}}, 0,
       {{kLeftButton, false}}, true, 0},
      {"left released and pressed again behind the answer", {{kLeftButton, true}}, 0,
       {{kLeftButton, false}, {kLeftButton, true}}, true, 0},
      {"middle still down", {{kMiddleButton, true}}, Button2Mask, {}, true, 0},
      {"middle up with no event", {{kMiddleButton, true}}, 0, {}, true, kMiddleButton},
      {"right still down", {{kRightButton, true}}, Button3Mask, {}, true, 0},
      {"right up, left still down", {{kLeftButton, true}, {kRightButton, true}}, Button1Mask, {},
       true, kRightButton},
      {"left up, middle and right still down",
       {{kLeftButton, true}, {kMiddleButton, true}, {kRightButton, true}},
       Button2Mask | Button3Mask, {}, true, kLeftButton},
      {"all three up with no event",
       {{kLeftButton, true}, {kMiddleButton, true}, {kRightButton, true}}, 0, {}, true, kAll},
      {"the mask's other bits hold no button", {{kLeftButton, true}},
       ShiftMask | ControlMask | Mod2Mask | Button4Mask | Button5Mask, {}, true, kLeftButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldButtons held;
    for (const auto& [bit, down] : c.before) held.Change(bit, down);
    ASSERT_EQ(held.AnyDown(), c.asked);
    if (!c.asked) continue;
    held.Asked();
    for (const auto& [bit, down] : c.since) held.Change(bit, down);
    EXPECT_EQ(held.LostReleases(ButtonsOfXMask(c.mask)), c.lost);
  }
}

TEST(HeldButtons, TheXMaskNamesLeftMiddleAndRight) {
  const std::pair<unsigned int, uint16_t> cases[] = {
      {0, 0},
      {Button1Mask, kLeftButton},
      {Button2Mask, kMiddleButton},
      {Button3Mask, kRightButton},
      {Button1Mask | Button3Mask, kLeftButton | kRightButton},
      {Button4Mask | Button5Mask | ShiftMask | LockMask, 0},
      {~0u, kAll},
  };
  for (const auto& [mask, buttons] : cases) {
    EXPECT_EQ(ButtonsOfXMask(mask), buttons) << std::hex << mask;
  }
}

}  // namespace
