// A record's picture replaced from a decoded PNG. Only the planes change,
// and on request the low bytes of the five custom colours' words; the type,
// the reserved bytes and the high bytes stay as they were.
#pragma once

#include <string>
#include <vector>

#include "resource/image_record.h"
#include "tools/qrb/png/png_file.h"

namespace qrb {

struct ImportChoices {
  bool takeColours = false;  // the custom colours come from the PNG
  bool nearest = false;      // a colour the picture lacks becomes the nearest one
};

struct ImportedPicture {
  resource::ImageRecord record;
  std::vector<std::string> notes;  // what the user should hear, a line each
};

// The PNG is the picture, or the picture K times enlarged in blocks of one
// colour. When its palette is the picture's 16 colours in their own order,
// as export writes it, each pixel's colour is its index; otherwise each
// pixel's colour is matched by value against the picture's 16 colours as
// shown. With takeColours those are the eleven fixed ones and the custom
// colours from the PNG: palette entries 8, 4, 12, 2 and 10 of an export-order
// palette, otherwise the PNG's colours beyond the fixed ones. Throws a
// ToolFailure naming the first pixel or the entry at fault; the record
// passed in is never changed.
ImportedPicture ImportPicture(const resource::ImageRecord& record, const PngImage& image,
                              const ImportChoices& choices);

}  // namespace qrb
