// The colours of a picture shown at a base entry of the colour table: entries
// base to base + 15 hold the default palette, with five of them replaced by
// the record's custom colours.
#pragma once

#include <array>
#include <cstdint>

#include "resource/image_record.h"

namespace resource {

struct StoredColour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// Written to the colour table as they are; the table keeps the low six bits,
// so some of them show differently (252 shows as 60).
inline constexpr std::array<StoredColour, 16> DefaultPalette = {{
    {0, 0, 0},
    {84, 84, 96},
    {28, 28, 28},
    {252, 0, 0},
    {20, 20, 20},
    {0, 252, 0},
    {168, 168, 84},
    {252, 252, 84},
    {30, 30, 30},
    {0, 0, 252},
    {38, 38, 38},
    {72, 72, 84},
    {212, 208, 144},
    {84, 84, 84},
    {168, 168, 168},
    {252, 252, 252},
}};

// The picture colour that custom colour entry e replaces.
inline constexpr std::array<uint8_t, kCustomColourCount> CustomColourSlots = {8, 4, 12, 2, 10};

// Loads entries base to base + 15 (mod 256): the default palette, then the
// five custom colours over it.
void ApplyRecordColours(const ImageRecord& record, uint16_t base);

// Reads the five custom colours back from the colour table into the low bytes
// of the record's colour words. Nothing else in the record changes.
void CaptureRecordColours(ImageRecord& record, uint16_t base);

}  // namespace resource
