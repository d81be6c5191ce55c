/*
 * Fits a picture's custom colours to the colours a PNG uses. Colours that a fixed picture colour
 * already shows are set aside; the rest are the extra ones, and more than the custom colours can
 * hold are refused before the record is touched. Each extra colour is then given a number, and
 * both the record and the returned table are updated.
 */
#include "tools/qrb/import_export/custom_colour_choice.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "resource/record_colours.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

using resource::ColourWord;
using resource::kCustomColourCount;

// How many extra colours a refusal names before it only counts the rest.
constexpr size_t kColoursNamed = 16;

// The used colours that no fixed colour shows, in order of first use.
std::vector<Rgb8> ExtraColours(std::span<const Rgb8> pixelColours, const PictureColours& shown) {
  // Custom colours are passed over in the comparison, so a colour that only a custom one shows now
  // counts as extra and claims its place again later.
  std::vector<Rgb8> extra;
  std::set<uint32_t> seen;
  for (const Rgb8& colour : pixelColours) {
    bool fixed = false;
    for (uint8_t v = 0; v < kPictureColours; ++v) {
      if (!IsCustomColour(v) && shown[v] == colour) fixed = true;
    }
    if (!fixed && seen.insert(PackedColour(colour)).second) extra.push_back(colour);
  }
  return extra;
}

[[noreturn]] void RefuseTooMany(const std::vector<Rgb8>& extra) {
  std::string names;
  for (size_t i = 0; i < std::min(extra.size(), kColoursNamed); ++i) {
    names += (i == 0 ? "" : ", ") + ColourHex(extra[i]);
  }
  if (extra.size() > kColoursNamed) {
    names += " and " + std::to_string(extra.size() - kColoursNamed) + " more";
  }
  throw ToolFailure("--colours: the PNG uses " + std::to_string(extra.size()) +
                    " colours beyond the eleven fixed ones, and a picture has five custom "
                    "colours: " +
                    names);
}

// The slot must be one of CustomColourSlots; for another number the search would give an index
// past the end.
uint8_t EntryOf(uint8_t slot) {
  return static_cast<uint8_t>(
      std::find(resource::CustomColourSlots.begin(), resource::CustomColourSlots.end(), slot) -
      resource::CustomColourSlots.begin());
}

}  // namespace

PictureColours TakeCustomColoursByValue(std::span<const Rgb8> pixelColours,
                                        resource::ImageRecord& record) {
  PictureColours colours = ShownColours(record);
  std::vector<Rgb8> extra = ExtraColours(pixelColours, colours);
  if (extra.size() > kCustomColourCount) RefuseTooMany(extra);

  // The custom colour numbers from 2 upwards, and which extra colour each takes.
  std::vector<uint8_t> free;
  for (uint8_t v = 0; v < kPictureColours; ++v) {
    if (IsCustomColour(v)) free.push_back(v);
  }
  std::vector<std::pair<uint8_t, Rgb8>> taken;
  std::vector<Rgb8> unplaced;
  for (const Rgb8& colour : extra) {
    // A colour that a custom number already shows keeps that number, and the others wait until all
    // have been looked at. If colour 2 shows red and the PNG uses green, then red, red keeps 2 and
    // green gets 4; placed at once, green would have taken 2.
    auto same =
        std::find_if(free.begin(), free.end(), [&](uint8_t v) { return colours[v] == colour; });
    if (same == free.end()) {
      unplaced.push_back(colour);
    } else {
      taken.emplace_back(*same, colour);
      free.erase(same);
    }
  }
  // There are enough numbers left: at most five colours came in, and each one placed above used up
  // one number. Numbers left over keep their old colour.
  for (size_t i = 0; i < unplaced.size(); ++i) taken.emplace_back(free[i], unplaced[i]);

  for (const auto& [slot, colour] : taken) {
    TakeCustomColour(record, EntryOf(slot), colour);
    // The table takes the PNG's exact colour while the record holds the nearest levels, so a
    // search by value in the table still finds it.
    colours[slot] = colour;
  }
  return colours;
}

void TakeCustomColour(resource::ImageRecord& record, uint8_t entry, const Rgb8& colour) {
  record.setCustomColourLevel(entry, ColourWord::Red, NearestLevel(colour.red));
  record.setCustomColourLevel(entry, ColourWord::Green, NearestLevel(colour.green));
  record.setCustomColourLevel(entry, ColourWord::Blue, NearestLevel(colour.blue));
}

}  // namespace qrb
