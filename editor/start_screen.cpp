/*
 * Paints the editor's opening screen from fixed text and positions. The credits build on the title
 * screen, so the panel goes down first and all text lands on top of it.
 */
#include "editor/start_screen.h"

#include <array>

#include "graphics/fonts.h"
#include "graphics/panels.h"

namespace editor {

namespace {

constexpr const char* kFooter = "Pictures for Resource.qrb";
constexpr std::array<const char*, 3> kCreditLines = {
    "Nine tools, sixteen colours, five of your own",
    "Now in a window, or with none at all",
    "Thanks to everyone who drew with it",
};

}  // namespace

void ShowEditorTitle(const platform::CountedString& heading) {
  graphics::DrawPanel(2, 2, 315, 195, 7, 8, 1, 2);
  graphics::DrawCentredText(platform::CountedString(kEditorTitle), 20, 13);
  graphics::DrawCentredText(platform::CountedString(kFooter), 173, 13);
  graphics::DrawCentredText(heading, 90, 14);
}

void ShowEditorCredits() {
  ShowEditorTitle(platform::CountedString("Credits:"));
  // Chosen only after the title screen is drawn, so the title, footer and heading keep the
  // caller's font.
  graphics::SelectSmallFont();
  uint16_t y = 110;
  // The lines land at y 110, 120 and 130, between the heading at 90 and the footer at 173.
  for (const char* line : kCreditLines) {
    graphics::DrawCentredText(platform::CountedString(line), y, 11);
    y = static_cast<uint16_t>(y + 10);
  }
  graphics::SelectDefaultFont();
}

}  // namespace editor
