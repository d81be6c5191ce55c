/*
 * Draws a full-screen panel around a given heading and builds the credits screen on top of it. The
 * credits screen paints everything first, then polls the keyboard until a key or a retrace
 * deadline ends it. The selected font is shared state: the panel's text uses whichever font is
 * current, so the small one is selected only after the panel is drawn.
 */
#include "viewer/title_screen.h"

#include "graphics/fonts.h"
#include "graphics/frame.h"
#include "graphics/panels.h"
#include "toolkit/keyboard_input.h"

namespace viewer {

namespace {

constexpr uint8_t kPanelLight = 7;
constexpr uint8_t kPanelDark = 8;
constexpr uint8_t kPanelFace = 1;
constexpr uint8_t kNameColour = 13;
constexpr uint8_t kHeadingColour = 14;
constexpr uint8_t kCreditColour = 11;
constexpr uint8_t kPromptColour = 15;

// The three credit lines land on rows 110, 120 and 130; a fifth would fall on row 150, where the
// prompt is drawn.
constexpr uint16_t kFirstCreditRow = 110;
constexpr uint16_t kCreditSpacing = 10;

}  // namespace

void ShowTitlePanel(const platform::CountedString& heading) {
  graphics::DrawPanel(2, 2, 315, 195, kPanelLight, kPanelDark, kPanelFace, 2);
  graphics::DrawCentredText(platform::CountedString(kProgramLine), 20, kNameColour);
  graphics::DrawCentredText(platform::CountedString(kFooterLine), 173, kNameColour);
  graphics::DrawCentredText(heading, 90, kHeadingColour);
}

void ShowCreditsScreen() {
  ShowTitlePanel(platform::CountedString(kCreditsHeading));
  graphics::SelectSmallFont();
  uint16_t row = kFirstCreditRow;
  for (const std::string_view line : kCreditLines) {
    graphics::DrawCentredText(platform::CountedString(line), row, kCreditColour);
    row = static_cast<uint16_t>(row + kCreditSpacing);
  }
  graphics::DrawCentredText(platform::CountedString(kPrompt), 150, kPromptColour);
  // Restored before the wait, so the early return on a key also leaves the default font selected.
  graphics::SelectDefaultFont();
  // A key test at each of the wait's retraces but the last: the machine
  // sleeps between the retraces that bring no input.
  const uint32_t last = graphics::RetraceCount() + kCreditsRetraces;
  // The first test comes before any waiting, so a key already pending ends the screen at once.
  do {
    if (toolkit::KeyPressed()) {
      toolkit::ReadKey();
      return;
    }
    graphics::WaitRetraceOrInput(last);
  } while (graphics::RetraceCount() < last);
}

}  // namespace viewer
