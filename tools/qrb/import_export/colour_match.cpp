/*
 * Turns true colours into picture colour numbers by comparing values. MatchByValue looks up each
 * pixel among the 16 colours, and falls back on NearestColour where none is equal, either to use
 * its answer or to name it in the refusal. The other functions measure distances and put colours
 * into words or numbers for messages and sets.
 */
#include "tools/qrb/import_export/colour_match.h"

#include <cstdio>
#include <set>

#include "tools/qrb/import_export/picture_blocks.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

int32_t Difference(uint8_t a, uint8_t b) { return int32_t{a} - int32_t{b}; }

// "colours 0 and 10", "colours 2, 4 and 13".
std::string ColourList(const std::vector<uint8_t>& numbers) {
  // Needs at least one number; MatchByValue passes two or more.
  std::string text = "colours " + std::to_string(numbers[0]);
  for (size_t i = 1; i < numbers.size(); ++i) {
    text += (i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
  }
  return text;
}

}  // namespace

std::string ColourHex(const Rgb8& colour) {
  // Room for "#", six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

uint32_t PackedColour(const Rgb8& colour) {
  return uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue;
}

uint32_t ColourDistance(const Rgb8& a, const Rgb8& b) {
  int32_t red = Difference(a.red, b.red);
  int32_t green = Difference(a.green, b.green);
  int32_t blue = Difference(a.blue, b.blue);
  // At most 3 x 255 x 255 = 195075, well within 32 bits.
  return static_cast<uint32_t>(red * red + green * green + blue * blue);
}

uint8_t NearestColour(const PictureColours& colours, const Rgb8& colour) {
  uint8_t best = 0;
  for (uint8_t v = 1; v < kPictureColours; ++v) {
    // Strictly less, so that on a tie the lower number, found first, stays.
    if (ColourDistance(colours[v], colour) < ColourDistance(colours[best], colour)) best = v;
  }
  return best;
}

// Needs no more colours than the picture has pixels, since i counts through the span and the
// result's pixels alike.
ValueMatch MatchByValue(std::span<const Rgb8> pixelColours, const PictureColours& colours,
                        bool nearest, uint32_t scale) {
  ValueMatch match;
  std::set<uint32_t> noted;
  for (uint32_t i = 0; i < pixelColours.size(); ++i) {
    const Rgb8& colour = pixelColours[i];
    // Filled in rising order, so its first entry is the lowest number.
    std::vector<uint8_t> showing;
    for (uint8_t v = 0; v < kPictureColours; ++v) {
      if (colours[v] == colour) showing.push_back(v);
    }
    if (showing.empty()) {
      uint8_t near = NearestColour(colours, colour);
      if (!nearest) {
        throw ToolFailure(PngPixelName(i, scale) + " is " + ColourHex(colour) +
                          ", which is none of the picture's 16 colours; the nearest is colour " +
                          std::to_string(near) + " (" + ColourHex(colours[near]) + ")");
      }
      match.pixels.bytes[i] = near;
      ++match.moved;
      continue;
    }
    match.pixels.bytes[i] = showing[0];
    // insert succeeds only the first time a colour comes, which keeps it to one note however many
    // pixels have it.
    if (showing.size() > 1 && noted.insert(PackedColour(colour)).second) {
      match.notes.push_back(ColourHex(colour) + " is " + ColourList(showing) +
                            " of the picture; its pixels became colour " +
                            std::to_string(showing[0]));
    }
  }
  return match;
}

}  // namespace qrb
