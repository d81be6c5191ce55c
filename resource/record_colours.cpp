/*
 * Moves a picture's colours between its record and the display's colour table. Loading writes the
 * sixteen default colours first and the five custom ones second, so the custom ones win in the
 * slots both touch; capturing reads those same five slots back.
 */
#include "resource/record_colours.h"

#include "platform/pc/display.h"

namespace resource {
namespace {

// Colour-table entries are 8-bit: base + colour wraps at 256.
uint8_t EntryFor(uint16_t base, uint8_t colour) { return static_cast<uint8_t>(base + colour); }

}  // namespace

void ApplyRecordColours(const ImageRecord& record, uint16_t base) {
  for (uint8_t i = 0; i < DefaultPalette.size(); ++i) {
    const StoredColour& colour = DefaultPalette[i];
    platform::WriteColour(EntryFor(base, i), colour.red, colour.green, colour.blue);
  }
  // Must follow the loop above, which also writes these slots. With base 250, custom entry 0
  // belongs to colour 8 and lands on entry 258 mod 256 = 2.
  for (uint8_t e = 0; e < kCustomColourCount; ++e) {
    platform::WriteColour(EntryFor(base, CustomColourSlots[e]),
                          record.customColourLevel(e, ColourWord::Red),
                          record.customColourLevel(e, ColourWord::Green),
                          record.customColourLevel(e, ColourWord::Blue));
  }
}

void CaptureRecordColours(ImageRecord& record, uint16_t base) {
  for (uint8_t e = 0; e < kCustomColourCount; ++e) {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    platform::ReadColour(EntryFor(base, CustomColourSlots[e]), red, green, blue);
    record.setCustomColourLevel(e, ColourWord::Red, red);
    record.setCustomColourLevel(e, ColourWord::Blue, blue);
    record.setCustomColourLevel(e, ColourWord::Green, green);
  }
}

}  // namespace resource
