// qrb import --colours from a PNG whose palette is not in export order: the
// five custom colours become the colours the pixels use beyond the eleven
// fixed ones, found by value.
#pragma once

#include <cstdint>
#include <span>

#include "resource/image_record.h"
#include "tools/qrb/import_export/colour_match.h"

namespace qrb {

// Sets custom colours of the record to the used colours that no fixed colour
// shows, in order of first use, each level the nearest six-bit one (low bytes
// only). A colour that a custom colour shows already keeps that one (the
// lowest-numbered, if several); the others take the free ones from colour 2
// upwards; a custom colour no pixel needs stays as it was. Returns the 16
// colours to match the pixels against: the fixed ones as shown and, for each
// custom colour taken, the PNG's own colour. More than five such colours is a
// ToolFailure naming them.
PictureColours TakeCustomColoursByValue(std::span<const Rgb8> pixelColours,
                                        resource::ImageRecord& record);

// Sets custom colour `entry` (0 to 4) of the record to the colour, each
// level the nearest six-bit one (low bytes only).
void TakeCustomColour(resource::ImageRecord& record, uint8_t entry, const Rgb8& colour);

}  // namespace qrb
