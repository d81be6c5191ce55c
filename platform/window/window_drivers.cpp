#include "platform/window/window_drivers.h"

#include <array>

namespace platform::detail {

namespace {

// Drivers that draw nowhere a person looks, or read input devices only.
constexpr std::array<std::string_view, 3> kInvisible{"offscreen", "dummy", "evdev"};

bool Invisible(std::string_view driver) {
  for (const std::string_view name : kInvisible) {
    if (name == driver) return true;
  }
  return false;
}

}  // namespace

std::string VisibleDriverList(const std::vector<std::string_view>& available,
                              bool waylandSession) {
  std::string list;
  for (const std::string_view driver : available) {
    if (Invisible(driver) || (driver == "wayland" && !waylandSession)) continue;
    if (!list.empty()) list += ',';
    list += driver;
  }
  return list;
}

}  // namespace platform::detail
