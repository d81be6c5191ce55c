// A record's picture replaced from a decoded PNG. Only the planes change,
// and on request the low bytes of the five custom colours' words; the type,
// the reserved bytes and the high bytes stay as they were.
#pragma once

#include "resource/image_record.h"
#include "tools/qrb/png_file.h"

namespace qrb {

// An indexed image gives each pixel's colour by its index, which must be
// below 16. A true-colour image must use only the record's 16 colours as
// shown, and no pixel may match two colours that show the same. With
// takeColours the custom colours come from palette entries 8, 4, 12, 2 and
// 10 of an indexed image. Throws a ToolFailure naming the first pixel or the
// entry at fault; the record passed in is never changed.
resource::ImageRecord ImportPicture(const resource::ImageRecord& record, const PngImage& image,
                                    bool takeColours);

}  // namespace qrb
