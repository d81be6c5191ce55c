// The resource file: a flat file of image records with no header. Record n
// lies at byte n x 5,537. Transfers are whole records and are not checked
// here: an error stays pending in the file for a caller that wants it.
#pragma once

#include <cstdint>

#include "platform/files/record_file.h"
#include "platform/pc/counted_string.h"
#include "resource/image_record.h"

namespace resource {

using ResourceFile = platform::RecordFile;

// Opens the existing file with the record size of an image record. Never
// creates one. The editor needs ReadWrite; the viewer may open ReadOnly.
bool OpenResourceFile(ResourceFile& file, const platform::CountedString& name,
                      platform::FileAccess access = platform::FileAccess::ReadWrite);

// Positions the file at record n.
void SeekImageRecord(ResourceFile& file, uint16_t n);

// Reads record n into the buffer. A record wholly beyond the end leaves the
// buffer as it was; one cut short by the end replaces only its start.
void ReadImageRecord(ResourceFile& file, ImageRecord& record, uint16_t n);

// Writes the buffer as record n; a record at or beyond the end extends the
// file to n + 1 records.
void WriteImageRecord(ResourceFile& file, const ImageRecord& record, uint16_t n);

}  // namespace resource
