/*
 * Creates resource files from records in memory and rewrites single records of existing files.
 * Both create functions give CreateOfRecords a way to fetch record n, and it streams them through
 * WriteOutputFile. RecordUpdate opens its file once and keeps the descriptor until it is
 * destroyed; a record number times kImageRecordSize is its byte position, and the length is asked
 * anew for each read and write. Failures reach the caller as ToolFailure.
 */
#include "tools/qrb/files/record_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/files/durable_file.h"
#include "resource/recovery/recovery_files.h"
#include "tools/qrb/files/output_file.h"
#include "tools/qrb/files/regular_file.h"
#include "tools/qrb/files/resource_contents.h"
#include "tools/qrb/files/resource_path.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

using resource::kImageRecordSize;

// Creates the file of `count` records, record n being recordAt(n), whole
// or not at all, never over an existing one.
void CreateOfRecords(const std::string& path, size_t count,
                     const std::function<const resource::ImageRecord&(size_t)>& recordAt) {
  // Only replace is changed; the other rules keep their defaults, so the file is made durable and
  // leftovers in its folder are removed first.
  std::string problem = WriteOutputFile(path, {.replace = false}, [&](std::FILE* file) {
    for (size_t n = 0; n < count; ++n) {
      const resource::ImageRecord& record = recordAt(n);
      if (std::fwrite(record.bytes.data(), 1, record.bytes.size(), file) != record.bytes.size()) {
        return SystemReason();
      }
    }
    return std::string();
  });
  if (!problem.empty()) throw ToolFailure("cannot write " + path + ": " + problem);
}

}  // namespace

void CreateResourceFile(const std::string& path, std::span<const resource::ImageRecord> records) {
  CreateOfRecords(path, records.size(), [&](size_t n) -> const resource::ImageRecord& {
    return records[n];
  });
}

void CreateFileOfCopies(const std::string& path, const resource::ImageRecord& record,
                        uint32_t count) {
  // Hands out the same record for each number, so a large count needs no extra memory.
  CreateOfRecords(path, count, [&](size_t) -> const resource::ImageRecord& { return record; });
}

RecordUpdate::RecordUpdate(const std::string& path, bool anyFile)
    : path_(ResourceFilePath(path)) {
  if (resource::IsRecoveryFolderFile(path_)) {
    throw ToolFailure("cannot write " + path_ + ": " + resource::kRecoveryFileRefusal);
  }
  const RegularFile file = OpenRegularFile(path_, O_RDWR);
  fd_ = file.fd;
  if (anyFile) return;
  std::optional<std::string> why;
  // The destructor does not run for an object whose constructor throws, so the ways out by
  // exception from here on close fd_ themselves.
  try {
    why = NotAResourceFile(fd_, file.size, path_);
  } catch (...) {
    close(fd_);
    throw;
  }
  if (!why) return;
  close(fd_);
  throw ToolFailure("cannot write " + path_ + ": it is not a resource file (" + *why + "); " +
                    kForceFile + " writes into it all the same");
}

uint64_t RecordUpdate::size() const {
  struct stat status {};
  if (fstat(fd_, &status) != 0) throw ToolFailure("cannot read " + path_ + ": " + SystemReason());
  return static_cast<uint64_t>(status.st_size);
}

RecordUpdate::~RecordUpdate() {
  if (fd_ >= 0) close(fd_);
}

resource::ImageRecord RecordUpdate::readRecord(uint16_t n) const {
  resource::ImageRecord record;
  const uint64_t start = uint64_t{n} * kImageRecordSize;
  const uint64_t length = size();
  if (start < length) {
    // With a record size of R and a file of 2.5 R bytes, record 2 starts at 2 R and R / 2 bytes
    // are read; record 3 starts beyond the end and nothing is read.
    size_t inFile = static_cast<size_t>(std::min<uint64_t>(kImageRecordSize, length - start));
    size_t got = 0;
    int error = platform::durable::ReadAt(fd_, {record.bytes.data(), inFile}, start, got);
    // Fewer bytes than the length promised, without an error, is treated as a failed read rather
    // than returned as a partly filled record.
    if (error == 0 && got < inFile) error = EIO;
    if (error != 0) throw ToolFailure("cannot read " + path_ + ": " + std::strerror(error));
  }
  return record;
}

void RecordUpdate::writeRecord(uint16_t n, const resource::ImageRecord& record) {
  const uint64_t recordStart = uint64_t{n} * kImageRecordSize;
  const uint64_t recordEnd = recordStart + kImageRecordSize;
  // Taken before the length is asked: writeStart depends on it, and another writer could otherwise
  // extend the file in between.
  const platform::durable::FileLock lock(fd_);
  if (lock.Error() != 0) {
    throw ToolFailure("cannot lock " + path_ + ": " + std::strerror(lock.Error()));
  }
  const uint64_t length = size();
  // What the write covers: the record itself, or when it lies beyond the end
  // of the file, everything from the old end on.
  const uint64_t writeStart = std::min(recordStart, length);
  // The zeros fill any gap before the record. With a record size of R and a length of 2.5 R,
  // record 4 gives a buffer from 2.5 R to 5 R: 1.5 R of zeros, then the record. Record 1 lies
  // inside the file, so its buffer is exactly the record.
  std::vector<uint8_t> bytes(static_cast<size_t>(recordEnd - writeStart), 0);
  std::copy(record.bytes.begin(), record.bytes.end(),
            bytes.begin() + static_cast<ptrdiff_t>(recordStart - writeStart));

  const platform::durable::Rewrite rewrite =
      platform::durable::RewriteRange(fd_, writeStart, bytes, true);
  // Looked at before the general error so that a failure to read is not reported as a failed
  // write, with its remark on the state of the file.
  if (rewrite.reading) {
    throw ToolFailure("cannot read " + path_ + ": " + std::strerror(rewrite.error));
  }
  if (rewrite.error != 0) {
    throw ToolFailure("cannot write " + path_ + ": " + std::strerror(rewrite.error) +
                      (rewrite.undone ? " (the file is as it was)" : " (the file may be damaged)"));
  }
}

}  // namespace qrb
