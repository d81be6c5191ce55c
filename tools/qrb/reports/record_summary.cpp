/*
 * Condenses one image record into the figures a report needs, and words some of them as text.
 * SummariseRecord copies the type word and the stored colour levels unchanged, then decodes the
 * picture to count its pixels by colour. Masking to the visible bits is left to ShownLevelsText,
 * so AnyLevelAbove63 can still see the excess.
 */
#include "tools/qrb/reports/record_summary.h"

namespace qrb {

using resource::ColourWord;

RecordSummary SummariseRecord(const resource::ImageRecord& record) {
  RecordSummary summary;
  summary.typeWord = record.pictureType();
  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    summary.customColours[entry] = {resource::CustomColourSlots[entry],
                                    record.customColourLevel(entry, ColourWord::Red),
                                    record.customColourLevel(entry, ColourWord::Green),
                                    record.customColourLevel(entry, ColourWord::Blue)};
  }
  resource::ImagePixels pixels = PictureColourIndices(record);
  // The counts add up to kPicturePixels, which has to fit the 16-bit counter for the loop to end.
  for (uint16_t i = 0; i < resource::kPicturePixels; ++i) ++summary.pixelCounts[pixels.bytes[i]];
  return summary;
}

bool AnyLevelAbove63(const CustomColourLevels& colour) {
  return colour.red > kLevelMask || colour.green > kLevelMask || colour.blue > kLevelMask;
}

std::string ShownLevelsText(const CustomColourLevels& colour) {
  // A stored 70 shows as 70 & 63 = 6, and 64 as 0.
  return std::to_string(colour.red & kLevelMask) + ' ' + std::to_string(colour.green & kLevelMask) +
         ' ' + std::to_string(colour.blue & kLevelMask);
}

std::string TypeName(uint16_t typeWord) {
  if (typeWord == resource::kNormalPicture) return "Norm";
  if (typeWord == resource::kOverlayPicture) return "Over";
  return std::to_string(typeWord);
}

}  // namespace qrb
