// The 16 colours of a picture as a person sees them in the editor: the
// default palette with the record's five custom colours over it, every level
// cut to the six bits the colour table keeps, then widened to eight bits the
// way the window shows them.
#pragma once

#include <array>
#include <cstdint>

#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "resource/record_colours.h"

namespace qrb {

inline constexpr uint8_t kPictureColours = 16;
inline constexpr uint8_t kLevelMask = 63;

struct Rgb8 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// The levels each colour shows (0 to 63).
std::array<resource::StoredColour, kPictureColours> ShownLevels(const resource::ImageRecord& record);

// The same as eight-bit colours for a PNG.
std::array<Rgb8, kPictureColours> ShownColours(const resource::ImageRecord& record);

// Whether picture colour v is one of the five custom colours.
bool IsCustomColour(uint8_t v);

// The six-bit level whose eight-bit form is nearest; the lower one on a tie.
uint8_t NearestLevel(uint8_t eightBits);

// The picture's colours 0 to 15, one byte a pixel.
resource::ImagePixels PictureColourIndices(const resource::ImageRecord& record);

}  // namespace qrb
