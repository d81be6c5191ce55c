// Moving a picture between the resource file and the screen's side: a load
// fills the record buffer, the picture buffer and the colour table; a save
// writes them back into the same record buffer and then the file.
#pragma once

#include <cstdint>

#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "resource/resource_file.h"

namespace resource {

// Reads record n, decodes its picture (colour 0 stays 0) and applies its
// colours at the base.
void LoadPicture(ResourceFile& file, ImageRecord& record, ImagePixels& pixels, uint16_t n,
                 uint8_t base);

// Encodes the picture into the record, captures the custom colours from the
// colour table and writes the record as number n. The record buffer should be
// the one the last load filled, so the fields a save leaves alone carry over.
void SavePicture(ResourceFile& file, ImageRecord& record, const ImagePixels& pixels, uint16_t n,
                 uint8_t base);

}  // namespace resource
