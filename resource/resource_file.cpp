/*
 * Reads and writes image records by number through a record file, which is opened with the size of
 * one record so that a seek counts records, not bytes.
 */
#include "resource/resource_file.h"

namespace resource {

bool OpenResourceFile(ResourceFile& file, const platform::CountedString& name,
                      platform::FileAccess access) {
  return file.Open(name.View(), kImageRecordSize, access);
}

void SeekImageRecord(ResourceFile& file, uint16_t n) { file.Seek(n); }

void ReadImageRecord(ResourceFile& file, ImageRecord& record, uint16_t n) {
  SeekImageRecord(file, n);
  file.Read(record.bytes.data());
}

void WriteImageRecord(ResourceFile& file, const ImageRecord& record, uint16_t n) {
  SeekImageRecord(file, n);
  file.Write(record.bytes.data());
}

}  // namespace resource
