// What info and check say about one record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "resource/image_record.h"
#include "resource/record_colours.h"
#include "tools/qrb/colours/picture_colours.h"

namespace qrb {

struct CustomColourLevels {
  uint8_t slot;    // the picture colour it replaces: 8, 4, 12, 2 or 10
  uint8_t red;     // the low bytes of the colour words as stored
  uint8_t green;
  uint8_t blue;
};

struct RecordSummary {
  uint16_t typeWord = 0;
  std::array<CustomColourLevels, resource::kCustomColourCount> customColours{};
  std::array<uint32_t, kPictureColours> pixelCounts{};
};

RecordSummary SummariseRecord(const resource::ImageRecord& record);

// Whether a level is above 63: it shows and saves as its low six bits.
bool AnyLevelAbove63(const CustomColourLevels& colour);

// "red green blue" as the levels show: the low six bits of each.
std::string ShownLevelsText(const CustomColourLevels& colour);

// "Norm" for 105, "Over" for 112, otherwise the number itself.
std::string TypeName(uint16_t typeWord);

}  // namespace qrb
