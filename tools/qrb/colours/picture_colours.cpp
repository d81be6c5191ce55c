/*
 * Works out what a record's picture looks like on screen. ShownLevels lays the record's custom
 * levels over the default palette and cuts them to six bits; ShownColours widens that result to
 * eight bits. NearestLevel goes the other way, from eight bits to a level, by trying the same
 * widening on each candidate.
 */
#include "tools/qrb/colours/picture_colours.h"

#include <algorithm>
#include <cstdlib>

#include "platform/pc/display.h"
#include "resource/planar_codec.h"

namespace qrb {

using resource::ColourWord;

std::array<resource::StoredColour, kPictureColours> ShownLevels(const resource::ImageRecord& record) {
  std::array<resource::StoredColour, kPictureColours> levels = resource::DefaultPalette;
  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    levels[resource::CustomColourSlots[entry]] = {
        record.customColourLevel(entry, ColourWord::Red),
        record.customColourLevel(entry, ColourWord::Green),
        record.customColourLevel(entry, ColourWord::Blue),
    };
  }
  // Runs after the overlay so that the record's own levels are cut as well: a stored 70 becomes 6,
  // and 64 becomes 0.
  for (resource::StoredColour& colour : levels) {
    colour.red &= kLevelMask;
    colour.green &= kLevelMask;
    colour.blue &= kLevelMask;
  }
  return levels;
}

std::array<Rgb8, kPictureColours> ShownColours(const resource::ImageRecord& record) {
  std::array<Rgb8, kPictureColours> colours;
  auto levels = ShownLevels(record);
  for (uint8_t v = 0; v < kPictureColours; ++v) {
    colours[v] = {platform::LevelToEightBits(levels[v].red),
                  platform::LevelToEightBits(levels[v].green),
                  platform::LevelToEightBits(levels[v].blue)};
  }
  return colours;
}

// v is a palette index, compared with the slot numbers themselves, not a position within the
// custom list.
bool IsCustomColour(uint8_t v) {
  return std::find(resource::CustomColourSlots.begin(), resource::CustomColourSlots.end(), v) !=
         resource::CustomColourSlots.end();
}

uint8_t NearestLevel(uint8_t eightBits) {
  uint8_t best = 0;
  // Two eight-bit values differ by at most 255, so level 0 is accepted first; the strict
  // comparison below then keeps the lower level on a tie.
  int bestDistance = 256;
  for (uint8_t level = 0; level <= kLevelMask; ++level) {
    int distance = std::abs(int{platform::LevelToEightBits(level)} - int{eightBits});
    if (distance < bestDistance) {
      best = level;
      bestDistance = distance;
    }
  }
  return best;
}

// Only the planes are read. The result holds indices, to be looked up in ShownLevels or
// ShownColours.
resource::ImagePixels PictureColourIndices(const resource::ImageRecord& record) {
  resource::ImagePixels pixels;
  resource::DecodePlanarOffset(record.planes(), pixels, 0);
  return pixels;
}

}  // namespace qrb
