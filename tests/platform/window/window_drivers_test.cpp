/*
 * Runs VisibleDriverList over sets of driver names, with and without a Wayland session, and
 * compares the comma-joined result; offscreen, dummy and evdev drop out.
 */
#include "platform/window/window_drivers.h"

#include <gtest/gtest.h>

namespace {

using platform::detail::VisibleDriverList;

struct DriverCase {
  std::vector<std::string_view> available;
  // Decides whether wayland stays in the list; x11 and KMSDRM pass either way.
  bool waylandSession;
  std::string list;
};

TEST(WindowDrivers, OnlyDriversThatShowAWindowAreTried) {
  const std::vector<std::string_view> all{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};
  const DriverCase cases[] = {
      {all, false, "x11,KMSDRM"},
      {all, true, "x11,wayland,KMSDRM"},
      {{"wayland", "x11"}, true, "wayland,x11"},  // SDL's order is kept
      {{"offscreen", "dummy", "evdev"}, true, ""},
      {{"wayland"}, false, ""},
      {{}, true, ""},
  };
  for (const DriverCase& c : cases) {
    EXPECT_EQ(VisibleDriverList(c.available, c.waylandSession), c.list)
        << "wayland session " << c.waylandSession;
  }
}

}  // namespace
