// A resource file read whole, for the subcommands that only look at it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resource/image_record.h"
#include "tools/qrb/files/output_file.h"

namespace qrb {

// Record numbers are 16-bit, so a file holds at most this many that count.
inline constexpr uint32_t kMaxRecords = 65536;

struct ResourceContents {
  std::string path;      // the file read: the one found in a folder given instead
  FileIdentity identity;  // so that no output replaces it
  std::vector<resource::ImageRecord> records;  // the whole records read, in file order
  uint32_t firstRecord = 0;   // the number of records[0]
  uint32_t wholeRecords = 0;  // every whole record of the file, read or not
  uint32_t trailingBytes = 0;  // bytes of a last record cut short
  uint64_t sizeInBytes = 0;
  // Why the file is plainly not a resource file (resource_file_kind.h).
  std::optional<std::string> notResource;
};

// Reads the file at the path, or the resource file in the folder it names
// (resource_path.h). Fails with a ToolFailure naming the file when it cannot
// be read, is not a regular file, or is larger than kMaxRecords records.
ResourceContents ReadResourceContents(const std::string& path);

// The first whole records of the file, at most `count`, read in the same way
// but whatever the file's size: sizeInBytes and trailingBytes are the whole
// file's. Reads only those records.
ResourceContents ReadFirstRecords(const std::string& path, uint32_t count);

// Record n alone, or none when the file holds no whole record n, read in
// the same way and refused for the same reasons as the whole file.
ResourceContents ReadOneRecord(const std::string& path, uint32_t n);

// Fails with a ToolFailure unless the file holds whole record n and it was
// read.
void RequireRecord(const ResourceContents& contents, uint32_t n);

// Record n, which RequireRecord allowed.
const resource::ImageRecord& RecordNumber(const ResourceContents& contents, uint32_t n);

// Why the open file is plainly not a resource file, or nothing.
std::optional<std::string> NotAResourceFile(int fd, uint64_t size, const std::string& path);

// The reason of the last failed system call, for messages.
std::string SystemReason();

}  // namespace qrb
