// Matching a PNG's colours by value against the 16 colours of a picture, for
// PNGs whose palette another program has reordered, or that have none.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resource/image_pixels.h"
#include "tools/qrb/colours/picture_colours.h"

namespace qrb {

using PictureColours = std::array<Rgb8, kPictureColours>;

// "#rrggbb".
std::string ColourHex(const Rgb8& colour);

// The colour as one number, 0xrrggbb, for sets of colours.
uint32_t PackedColour(const Rgb8& colour);

// The squared distance of two colours: red, green and blue as eight-bit
// values, each difference squared, summed.
uint32_t ColourDistance(const Rgb8& a, const Rgb8& b);

// The picture colour nearest to the colour: the smallest distance, the lower
// number on a tie.
uint8_t NearestColour(const PictureColours& colours, const Rgb8& colour);

struct ValueMatch {
  resource::ImagePixels pixels;
  uint32_t moved = 0;              // pixels given the nearest colour
  std::vector<std::string> notes;  // each used colour that several picture colours show
};

// Gives each pixel the picture colour that shows its colour exactly, the
// lower number where several do (noted once a colour). A colour none shows
// becomes the nearest one when nearest is set; otherwise it is a ToolFailure
// naming the first such pixel (in a PNG `scale` times the picture's size),
// its colour and the nearest picture colour.
ValueMatch MatchByValue(std::span<const Rgb8> pixelColours, const PictureColours& colours,
                        bool nearest, uint32_t scale);

}  // namespace qrb
