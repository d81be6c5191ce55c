// Which of SDL's video drivers may open the window. SDL falls back on
// drivers that show nothing (offscreen, dummy) when there is no display;
// a window nobody can see must fail to open instead, so the program says
// that no window can be opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// The drivers to try, in SDL's order, joined by commas: every available one
// that draws on a screen, Wayland only when the session names a Wayland
// display (without one it cannot connect, and says so on standard error).
// Empty when none is left.
std::string VisibleDriverList(const std::vector<std::string_view>& available,
                              bool waylandSession);

}  // namespace platform::detail
