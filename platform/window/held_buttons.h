// The buttons the window told the machine are down, and the rule that
// finds a release the display saw but sent no event for (a release outside
// the window during a grab's end, an event dropped on a busy display): the
// machine is then told all the same, so a button never stays down in it
// after it came up.
#pragma once

#include <cstdint>

namespace platform::detail {

// The pointer buttons' bits in an X state mask, as XQueryPointer gives it
// (X.h's Button1Mask, Button2Mask and Button3Mask).
inline constexpr unsigned int kXLeftButtonMask = 1u << 8;
inline constexpr unsigned int kXMiddleButtonMask = 1u << 9;
inline constexpr unsigned int kXRightButtonMask = 1u << 10;

// The mouse-driver button bits of the buttons down in an X state mask.
uint16_t ButtonsOfXMask(unsigned int mask);

class HeldButtons {
 public:
  // A button event handed to the machine (a mouse-driver button bit).
  void Change(uint16_t bit, bool down);
  // Only while a button is down can a release be lost.
  bool AnyDown() const { return down_ != 0; }
  // The display has just answered which buttons it has down; changes are
  // counted from here.
  void Asked() { changed_ = 0; }
  // Once every event the display sent before its answer has been handled:
  // the buttons down here that it calls up, with no event for them since.
  uint16_t LostReleases(uint16_t real) const {
    return static_cast<uint16_t>(down_ & ~real & ~changed_);
  }

 private:
  uint16_t down_ = 0;
  uint16_t changed_ = 0;
};

}  // namespace platform::detail
