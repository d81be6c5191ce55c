/*
 * Opens a resource file, measures it and reads a run of whole records in file order. The public
 * readers differ only in the first record, count and size limit they pass to ReadRecords, which
 * derives the counts from the file size before it reads any record. Getting fewer records than
 * asked for is no error there, so callers use RequireRecord before RecordNumber, which indexes
 * without a check.
 */
#include "tools/qrb/files/resource_contents.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/durable_file.h"
#include "resource/resource_file_kind.h"
#include "tools/qrb/files/regular_file.h"
#include "tools/qrb/files/resource_path.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

// kMaxRecords whole records, and a last one cut short.
constexpr uint64_t kLargestResourceFile =
    uint64_t{kMaxRecords} * resource::kImageRecordSize + resource::kImageRecordSize - 1;

// Closes the descriptor at the end of the read, whatever happens.
class ClosedAtEnd {
 public:
  explicit ClosedAtEnd(int fd) : fd_(fd) {}
  ~ClosedAtEnd() { close(fd_); }
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

 private:
  int fd_;
};

// Reads exactly size bytes from the descriptor's current position.
bool ReadFully(int fd, uint8_t* into, size_t size) {
  // read may deliver less than asked, so the loop goes on until all is there, and a call
  // interrupted by a signal is repeated.
  while (size > 0) {
    ssize_t got = read(fd, into, size);
    if (got < 0 && errno == EINTR) continue;
    // Marks the end of the file: a failure with errno 0 is how ReadRecords knows to say that the
    // file ended early.
    if (got == 0) errno = 0;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// Reads up to `count` whole records from record `first` on of the file at
// the path the folder or file `given` names; `largest` is the largest file
// size accepted.
ResourceContents ReadRecords(const std::string& given, uint32_t first, uint64_t count,
                             uint64_t largest) {
  const std::string path = ResourceFilePath(given);
  RegularFile file = OpenRegularFile(path, O_RDONLY);
  // Set up directly after the open, so that each throw below closes the descriptor as well.
  ClosedAtEnd closer(file.fd);
  uint64_t size = file.size;
  if (size > largest) {
    throw ToolFailure(path + " is too large for a resource file (" + std::to_string(size) +
                      " bytes)");
  }

  ResourceContents contents;
  contents.path = path;
  contents.identity = file.identity;
  contents.sizeInBytes = size;
  const uint64_t whole = size / resource::kImageRecordSize;
  // Capped because ReadFirstRecords accepts a file of whatever size, whose count may not fit 32
  // bits.
  contents.wholeRecords = static_cast<uint32_t>(std::min<uint64_t>(whole, UINT32_MAX));
  contents.firstRecord = first;
  // A file of 5 whole records read from record 3 with a count of 10 gives 2. The comparison comes
  // first because whole - first would wrap around for a start beyond the end.
  contents.records.resize(first < whole ? std::min(count, whole - first) : 0);
  contents.trailingBytes = static_cast<uint32_t>(size % resource::kImageRecordSize);
  contents.notResource = NotAResourceFile(file.fd, size, path);
  // From record 0 no seek is made: reading starts where the newly opened descriptor stands, so the
  // steps before this must not move its position.
  if (first > 0 && !contents.records.empty() &&
      lseek(file.fd, static_cast<off_t>(uint64_t{first} * resource::kImageRecordSize), SEEK_SET) < 0) {
    throw ToolFailure("cannot read " + path + ": " + SystemReason());
  }
  for (resource::ImageRecord& record : contents.records) {
    if (!ReadFully(file.fd, record.bytes.data(), record.bytes.size())) {
      throw ToolFailure("cannot read " + path + ": " +
                        (errno != 0 ? SystemReason() : std::string("it ended early")));
    }
  }
  return contents;
}

}  // namespace

std::optional<std::string> NotAResourceFile(int fd, uint64_t size, const std::string& path) {
  uint8_t start[2] = {};
  size_t got = 0;
  // Asks for two bytes at most, and for fewer when the file is shorter, so an empty file is judged
  // by its size alone and not refused as unreadable.
  const int error = platform::durable::ReadAt(fd, {start, static_cast<size_t>(std::min<uint64_t>(size, 2))}, 0, got);
  if (error != 0) throw ToolFailure("cannot read " + path + ": " + std::strerror(error));
  return resource::NotAResourceFile(size, {start, got});
}

// Uses errno as it stands, so it has to be called before anything else can change it.
std::string SystemReason() { return std::strerror(errno); }

void RequireRecord(const ResourceContents& contents, uint32_t n) {
  // The first test keeps the unsigned difference from wrapping. With firstRecord 3 and two records
  // read, 3 and 4 pass while 2 and 5 are refused, even if the file holds them.
  if (n >= contents.firstRecord && n - contents.firstRecord < contents.records.size()) return;
  throw ToolFailure(contents.path + " has no record " + std::to_string(n) + " (it holds " +
                    std::to_string(contents.wholeRecords) + " whole records)");
}

const resource::ImageRecord& RecordNumber(const ResourceContents& contents, uint32_t n) {
  return contents.records[n - contents.firstRecord];
}

ResourceContents ReadResourceContents(const std::string& given) {
  return ReadRecords(given, 0, kMaxRecords, kLargestResourceFile);
}

ResourceContents ReadOneRecord(const std::string& given, uint32_t n) {
  return ReadRecords(given, n, 1, kLargestResourceFile);
}

ResourceContents ReadFirstRecords(const std::string& given, uint32_t count) {
  // The limit is the largest 64-bit value, so the size test in ReadRecords does not refuse a file
  // here; count alone bounds what is read.
  return ReadRecords(given, 0, count, UINT64_MAX);
}

}  // namespace qrb
