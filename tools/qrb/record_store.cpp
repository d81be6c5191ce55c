#include "tools/qrb/record_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <vector>

#include "resource/recovery_files.h"
#include "tools/qrb/output_file.h"
#include "tools/qrb/regular_file.h"
#include "tools/qrb/resource_contents.h"
#include "tools/qrb/resource_path.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

using resource::kImageRecordSize;

// Writes the bytes at the offset; tells how many reached the file before a
// failure, so that exactly those can be undone.
bool WriteFullyAt(int fd, const uint8_t* bytes, size_t size, uint64_t offset,
                  size_t* written = nullptr) {
  size_t done = 0;
  while (done < size) {
    ssize_t put = pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = EIO;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  if (written != nullptr) *written = done;
  return done == size;
}

bool ReadFullyAt(int fd, uint8_t* bytes, size_t size, uint64_t offset) {
  while (size > 0) {
    ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
    offset += static_cast<uint64_t>(got);
  }
  return true;
}

// Writes the bytes through the stream; "" or the reason.
std::string Append(std::FILE* file, const uint8_t* bytes, size_t size) {
  if (std::fwrite(bytes, 1, size, file) == size) return "";
  return SystemReason();
}

// Creates the file whole or not at all, never over an existing one.
void CreateWhole(const std::string& path, const std::function<std::string(std::FILE*)>& write) {
  std::string problem = WriteOutputFile(path, {.replace = false}, write);
  if (!problem.empty()) throw ToolFailure("cannot write " + path + ": " + problem);
}

}  // namespace

void CreateResourceFile(const std::string& path, std::span<const resource::ImageRecord> records) {
  CreateWhole(path, [&](std::FILE* file) {
    for (const resource::ImageRecord& record : records) {
      std::string problem = Append(file, record.bytes.data(), record.bytes.size());
      if (!problem.empty()) return problem;
    }
    return std::string();
  });
}

void CreateFileOfCopies(const std::string& path, const resource::ImageRecord& record,
                        uint32_t count) {
  CreateWhole(path, [&](std::FILE* file) {
    for (uint32_t n = 0; n < count; ++n) {
      std::string problem = Append(file, record.bytes.data(), record.bytes.size());
      if (!problem.empty()) return problem;
    }
    return std::string();
  });
}

// Holds the file's advisory write lock while it lives.
class WriteLock {
 public:
  WriteLock(int fd, const std::string& path) : fd_(fd) {
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) throw ToolFailure("cannot lock " + path + ": " + SystemReason());
    }
  }
  ~WriteLock() { flock(fd_, LOCK_UN); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  int fd_;
};

RecordUpdate::RecordUpdate(const std::string& path) : path_(ResourceFilePath(path)) {
  if (resource::IsRecoveryFolderFile(path_)) {
    throw ToolFailure("cannot write " + path_ + ": " + resource::kRecoveryFileRefusal);
  }
  fd_ = OpenRegularFile(path_, O_RDWR).fd;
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
    size_t inFile = static_cast<size_t>(std::min<uint64_t>(kImageRecordSize, length - start));
    if (!ReadFullyAt(fd_, record.bytes.data(), inFile, start)) {
      throw ToolFailure("cannot read " + path_ + ": " + SystemReason());
    }
  }
  return record;
}

void RecordUpdate::writeRecord(uint16_t n, const resource::ImageRecord& record) {
  const uint64_t recordStart = uint64_t{n} * kImageRecordSize;
  const uint64_t recordEnd = recordStart + kImageRecordSize;
  const WriteLock lock(fd_, path_);
  const uint64_t length = size();
  // What the write covers: the record itself, or when it lies beyond the end
  // of the file, everything from the old end on.
  const uint64_t writeStart = std::min(recordStart, length);
  std::vector<uint8_t> bytes(static_cast<size_t>(recordEnd - writeStart), 0);
  std::copy(record.bytes.begin(), record.bytes.end(),
            bytes.begin() + static_cast<ptrdiff_t>(recordStart - writeStart));

  std::vector<uint8_t> before(static_cast<size_t>(std::min(recordEnd, length) - writeStart));
  if (!before.empty() && !ReadFullyAt(fd_, before.data(), before.size(), writeStart)) {
    throw ToolFailure("cannot read " + path_ + ": " + SystemReason());
  }

  size_t written = 0;
  if (!WriteFullyAt(fd_, bytes.data(), bytes.size(), writeStart, &written) || fsync(fd_) != 0) {
    std::string reason = SystemReason();
    // Only what reached the file goes back: under a file size limit the
    // bytes beyond it were never written and could not be written again.
    size_t changed = std::min(written, before.size());
    bool undone = WriteFullyAt(fd_, before.data(), changed, writeStart) &&
                  ftruncate(fd_, static_cast<off_t>(length)) == 0 && fsync(fd_) == 0;
    throw ToolFailure("cannot write " + path_ + ": " + reason +
                      (undone ? " (the file is as it was)" : " (the file may be damaged)"));
  }
}

}  // namespace qrb
