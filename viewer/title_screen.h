// The screen shown before every picture: a full-screen panel with the
// program's name, a footer and a heading, then the credits and a timed wait.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/pc/counted_string.h"

namespace viewer {

// The panel's fixed lines, in the default font: the name at the top and the
// footer at the bottom.
inline constexpr std::string_view kProgramLine = "Kaboomer.EXE Version 1.0";
inline constexpr std::string_view kFooterLine = "A key during a picture ends the show";

// The credits screen's lines, in the small font.
inline constexpr std::array<std::string_view, 3> kCreditLines = {
    "Pictures painted with EditQRB",
    "Explosion sprite: picture 50",
    "Made for the 320 x 200 VGA screen",
};
inline constexpr std::string_view kCreditsHeading = "Credits:";
inline constexpr std::string_view kPrompt = "Hit any key to continue.";

// Retraces the credits screen stays when no key ends it, about 3.4 seconds.
inline constexpr uint16_t kCreditsRetraces = 241;

// The panel, its fixed lines and the heading, in the default font.
void ShowTitlePanel(const platform::CountedString& heading);

// The panel headed "Credits:", the credit lines and the prompt; then waits up
// to kCreditsRetraces retraces. A key ends the wait and is dropped; an
// extended key drops only its first byte.
void ShowCreditsScreen();

}  // namespace viewer
