/*
 * Moves one picture by running the planar codec and the colour step on a shared record buffer,
 * with the same base for both.
 */
#include "resource/picture_transfer.h"

#include "resource/planar_codec.h"
#include "resource/record_colours.h"

namespace resource {

void LoadPicture(ResourceFile& file, ImageRecord& record, ImagePixels& pixels, uint16_t n,
                 uint8_t base) {
  ReadImageRecord(file, record, n);
  DecodePlanar(record.planes(), pixels, base);
  ApplyRecordColours(record, base);
}

void SavePicture(ResourceFile& file, ImageRecord& record, const ImagePixels& pixels, uint16_t n,
                 uint8_t base) {
  EncodePlanar(pixels, record.planes(), base);
  CaptureRecordColours(record, base);
  // Comes last, so the record is written with its new planes and colours.
  WriteImageRecord(file, record, n);
}

}  // namespace resource
