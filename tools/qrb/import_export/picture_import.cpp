/*
 * Turns a decoded PNG into a changed copy of a record. The image is first shrunk to picture size
 * and its indices checked; then the pixels are taken either directly as indices, when the palette
 * is in export order, or by colour value. Both ways fill the same pixel array, which is encoded
 * into the copy's planes at the end. Custom colours, when asked for, are set in that copy on
 * either way.
 */
#include "tools/qrb/import_export/picture_import.h"

#include <algorithm>

#include "resource/planar_codec.h"
#include "resource/record_colours.h"
#include "tools/qrb/colours/picture_colours.h"
#include "tools/qrb/import_export/colour_match.h"
#include "tools/qrb/import_export/custom_colour_choice.h"
#include "tools/qrb/import_export/picture_blocks.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// With slots 8, 4, 12, 2 and 10 this is 12, so taking colours by entry needs at least 13 palette
// entries.
constexpr uint8_t kHighestCustomSlot =
    *std::max_element(resource::CustomColourSlots.begin(), resource::CustomColourSlots.end());

// An index beyond the palette has no colour at all, whatever the reading.
void CheckIndices(const PngImage& picture, uint32_t scale) {
  // Counts one sample a pixel, which holds for indexed images only. It must run before
  // PixelColours, which looks up the palette unchecked.
  for (uint32_t i = 0; i < resource::kPicturePixels; ++i) {
    if (picture.samples[i] >= picture.palette.size()) {
      throw ToolFailure(PngPixelName(i, scale) + " has palette index " +
                        std::to_string(picture.samples[i]) + ", beyond the PNG's palette of " +
                        std::to_string(picture.palette.size()) + " entries");
    }
  }
}

// Export writes entry v as picture colour v. A palette cut short after its
// last used entry still counts; one of more than 16 entries does not. With
// takeColours the custom entries may hold anything, but must all be there.
bool InExportOrder(const std::vector<Rgb8>& palette, const resource::ImageRecord& record,
                   bool takeColours) {
  if (palette.size() > kPictureColours) return false;
  // TakeCustomColoursFromEntries reads every custom slot without a bounds check and relies on this
  // line.
  if (takeColours && palette.size() <= kHighestCustomSlot) return false;
  const auto shown = ShownColours(record);
  // Entries missing at the end need no comparison, since CheckIndices has already refused any
  // pixel that uses one.
  for (uint8_t v = 0; v < std::min<size_t>(palette.size(), kPictureColours); ++v) {
    if (!(takeColours && IsCustomColour(v)) && palette[v] != shown[v]) return false;
  }
  return true;
}

// Custom colour 0 comes from palette entry 8, colour 1 from entry 4, and so on through the slot
// table.
void TakeCustomColoursFromEntries(const std::vector<Rgb8>& palette,
                                  resource::ImageRecord& record) {
  for (uint8_t entry = 0; entry < resource::kCustomColourCount; ++entry) {
    TakeCustomColour(record, entry, palette[resource::CustomColourSlots[entry]]);
  }
}

std::vector<Rgb8> PixelColours(const PngImage& picture) {
  std::vector<Rgb8> colours(resource::kPicturePixels);
  for (uint32_t i = 0; i < resource::kPicturePixels; ++i) {
    if (picture.indexed) {
      colours[i] = picture.palette[picture.samples[i]];
    } else {
      colours[i] = {picture.samples[3 * i], picture.samples[3 * i + 1],
                    picture.samples[3 * i + 2]};
    }
  }
  return colours;
}

std::string MovedNote(uint32_t moved) {
  return "--nearest moved " + std::to_string(moved) + (moved == 1 ? " pixel" : " pixels") +
         " to the nearest of the picture's colours";
}

}  // namespace

ImportedPicture ImportPicture(const resource::ImageRecord& record, const PngImage& image,
                              const ImportChoices& choices) {
  const uint32_t scale = PictureScale(image);
  const PngImage picture = ShrinkToPicture(image, scale);
  if (picture.indexed) CheckIndices(picture, scale);

  // Work starts from a copy, so whatever is not set below carries over, and a throw leaves the
  // caller's record alone.
  ImportedPicture imported{record, {}};
  resource::ImagePixels pixels;
  uint32_t moved = 0;
  // Copying indices keeps apart two entries that show the same colour, a difference that is lost
  // once pixels are reduced to colour values.
  if (picture.indexed && InExportOrder(picture.palette, record, choices.takeColours)) {
    std::copy(picture.samples.begin(), picture.samples.end(), pixels.bytes.begin());
    if (choices.takeColours) TakeCustomColoursFromEntries(picture.palette, imported.record);
  } else {
    std::vector<Rgb8> colours = PixelColours(picture);
    // The targets hold the PNG's own colours for the custom ones taken, not their six-bit
    // roundings, so those pixels can still match exactly.
    PictureColours targets = choices.takeColours
                                 ? TakeCustomColoursByValue(colours, imported.record)
                                 : ShownColours(record);
    ValueMatch match = MatchByValue(colours, targets, choices.nearest, scale);
    pixels = match.pixels;
    moved = match.moved;
    imported.notes = std::move(match.notes);
  }
  // Added on the index way too, where it reports 0 pixels.
  if (choices.nearest) imported.notes.push_back(MovedNote(moved));
  resource::EncodePlanar(pixels, imported.record.planes(), 0);
  return imported;
}

}  // namespace qrb
