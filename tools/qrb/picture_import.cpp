/*
 * Replaces a record's picture from a PNG of exactly the picture's size. Indexed pixels are taken
 * by index and true-colour ones by an exact, unambiguous match with the shown colours; the result
 * is encoded into a copy of the record. Custom colours are set last, in that copy, so a failure at
 * any step leaves the caller's record as it was.
 */
#include "tools/qrb/picture_import.h"

#include <cstdio>
#include <string>

#include "resource/planar_codec.h"
#include "tools/qrb/picture_colours.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

using resource::ColourWord;
using resource::kPictureHeight;
using resource::kPictureWidth;

// Pixels run row by row: index 113 is pixel (1, 1).
std::string Position(uint32_t i) {
  return "pixel (" + std::to_string(i % kPictureWidth) + ", " + std::to_string(i / kPictureWidth) +
         ")";
}

std::string Hex(const Rgb8& colour) {
  // Room for the hash sign, six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

void TakeIndexedPixels(const PngImage& image, resource::ImagePixels& pixels) {
  for (uint32_t i = 0; i < resource::kPicturePixels; ++i) {
    uint8_t index = image.samples[i];
    // The limit is the 16 picture colours, not the palette's length: a 256-entry palette passes as
    // long as no pixel uses an entry above 15.
    if (index >= kPictureColours) {
      throw ToolFailure(Position(i) + " has palette index " + std::to_string(index) +
                        "; a picture has colours 0 to 15 only");
    }
    pixels.bytes[i] = index;
  }
}

void TakeTrueColourPixels(const PngImage& image, const resource::ImageRecord& record,
                          resource::ImagePixels& pixels) {
  // These are the colours of the record as passed in, since a true-colour image never brings
  // custom colours of its own.
  const auto shown = ShownColours(record);
  for (uint32_t i = 0; i < resource::kPicturePixels; ++i) {
    Rgb8 colour{image.samples[3 * i], image.samples[3 * i + 1], image.samples[3 * i + 2]};
    int first = -1;
    for (uint8_t v = 0; v < kPictureColours; ++v) {
      // The scan goes on after a hit so that a second one is noticed. If colours 0 and 8 both show
      // #000000, a black pixel sets first to 0 and throws at v = 8. Such a pair does no harm while
      // no pixel has that colour.
      if (shown[v] != colour) continue;
      if (first >= 0) {
        throw ToolFailure(Position(i) + " is " + Hex(colour) + ", which colours " +
                          std::to_string(first) + " and " + std::to_string(v) +
                          " both show; use an indexed PNG to tell them apart");
      }
      first = v;
    }
    if (first < 0) {
      throw ToolFailure(Position(i) + " is " + Hex(colour) +
                        ", which is none of the picture's 16 colours");
    }
    pixels.bytes[i] = static_cast<uint8_t>(first);
  }
}

void TakeCustomColours(const PngImage& image, resource::ImageRecord& record) {
  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    uint8_t slot = resource::CustomColourSlots[entry];
    // Checked slot by slot: a palette of 10 entries passes for slots 8 and 4, then fails naming
    // 12. The two colours already set are lost with the copy.
    if (slot >= image.palette.size()) {
      throw ToolFailure("--colours needs palette entry " + std::to_string(slot) +
                        ", but the PNG's palette has " + std::to_string(image.palette.size()) +
                        " entries");
    }
    const Rgb8& colour = image.palette[slot];
    record.setCustomColourLevel(entry, ColourWord::Red, NearestLevel(colour.red));
    record.setCustomColourLevel(entry, ColourWord::Green, NearestLevel(colour.green));
    record.setCustomColourLevel(entry, ColourWord::Blue, NearestLevel(colour.blue));
  }
}

}  // namespace

resource::ImageRecord ImportPicture(const resource::ImageRecord& record, const PngImage& image,
                                    bool takeColours) {
  // The loops above read a full picture's worth of samples without checking the count, so the size
  // must be settled first.
  if (image.width != kPictureWidth || image.height != kPictureHeight) {
    throw ToolFailure("the PNG is " + std::to_string(image.width) + " x " +
                      std::to_string(image.height) + "; a picture is 112 x 93");
  }
  // Only a palette says which colour belongs to which slot.
  if (takeColours && !image.indexed) throw ToolFailure("--colours needs an indexed PNG");
  resource::ImagePixels pixels;
  if (image.indexed) {
    TakeIndexedPixels(image, pixels);
  } else {
    TakeTrueColourPixels(image, record, pixels);
  }
  resource::ImageRecord imported = record;
  resource::EncodePlanar(pixels, imported.planes(), 0);
  if (takeColours) TakeCustomColours(image, imported);
  return imported;
}

}  // namespace qrb
