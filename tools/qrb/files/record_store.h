// Writing resource files so that a failure never leaves a file half changed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "resource/image_record.h"

namespace qrb {

// The option that writes into a file that is plainly not a resource file.
inline constexpr const char* kForceFile = "--force-file";

// Creates a new file holding the records; refuses when the name exists.
// The file appears whole or not at all (output_file.h).
void CreateResourceFile(const std::string& path, std::span<const resource::ImageRecord> records);

// The same with count copies of one record.
void CreateFileOfCopies(const std::string& path, const resource::ImageRecord& record,
                        uint32_t count);

// One record of an existing file, read and then replaced in a single
// positioned write. The file keeps every byte it had until that write, and a
// write that fails is undone: the old bytes go back and the old length too,
// a last record cut short included. The write holds an advisory lock on the
// file (flock, as the editor's save takes too) from the look at its length
// to the end of any undoing, so writers at the same time never lose each
// other's records; reading takes none.
class RecordUpdate {
 public:
  // Opens the file, or the resource file in the folder it names, for
  // reading and writing; never creates it. Only a regular file is taken,
  // and one that is plainly not a resource file only when anyFile says so.
  explicit RecordUpdate(const std::string& path, bool anyFile = false);
  ~RecordUpdate();
  RecordUpdate(const RecordUpdate&) = delete;
  RecordUpdate& operator=(const RecordUpdate&) = delete;

  // Record n as the file holds it: a record cut short by the end of the
  // file is filled up with zeros, one beyond the end is all zeros.
  resource::ImageRecord readRecord(uint16_t n) const;

  // Stores the record as number n. A number beyond the end first fills the
  // gap with zero records, in the same write; bytes of a last record cut
  // short stay and are completed with zeros.
  void writeRecord(uint16_t n, const resource::ImageRecord& record);

  // The file opened: the one found in a folder given instead.
  const std::string& path() const { return path_; }

 private:
  // The file's length now.
  uint64_t size() const;

  std::string path_;
  int fd_ = -1;
};

}  // namespace qrb
