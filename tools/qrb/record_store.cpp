#include "tools/qrb/record_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "tools/qrb/resource_contents.h"
#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

using resource::kImageRecordSize;

bool WriteFullyAt(int fd, const uint8_t* bytes, size_t size, uint64_t offset) {
  while (size > 0) {
    ssize_t put = pwrite(fd, bytes, size, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = EIO;
      return false;
    }
    bytes += put;
    size -= static_cast<size_t>(put);
    offset += static_cast<uint64_t>(put);
  }
  return true;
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

// A file made by this tool: removed again unless kept.
class NewFile {
 public:
  explicit NewFile(const std::string& path)
      : path_(path), fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666)) {
    if (fd_ < 0) {
      std::string reason = errno == EEXIST ? "it already exists and is left as it is"
                                           : SystemReason();
      throw ToolFailure("cannot create " + path + ": " + reason);
    }
  }
  ~NewFile() {
    if (fd_ >= 0) close(fd_);
    if (!kept_) unlink(path_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void append(const uint8_t* bytes, size_t size) {
    if (!WriteFullyAt(fd_, bytes, size, written_)) fail();
    written_ += size;
  }
  void keep() {
    if (fsync(fd_) != 0) fail();
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) fail();
    kept_ = true;
  }

 private:
  [[noreturn]] void fail() { throw ToolFailure("cannot write " + path_ + ": " + SystemReason()); }

  std::string path_;
  int fd_;
  uint64_t written_ = 0;
  bool kept_ = false;
};

}  // namespace

void CreateResourceFile(const std::string& path, std::span<const resource::ImageRecord> records) {
  NewFile file(path);
  for (const resource::ImageRecord& record : records) {
    file.append(record.bytes.data(), record.bytes.size());
  }
  file.keep();
}

void CreateZeroFile(const std::string& path, uint32_t count) {
  constexpr uint32_t kRecordsPerWrite = 256;
  const std::vector<uint8_t> zeros(size_t{kRecordsPerWrite} * kImageRecordSize, 0);
  NewFile file(path);
  for (uint32_t done = 0; done < count;) {
    uint32_t now = std::min(kRecordsPerWrite, count - done);
    file.append(zeros.data(), size_t{now} * kImageRecordSize);
    done += now;
  }
  file.keep();
}

RecordUpdate::RecordUpdate(const std::string& path) : path_(path) {
  fd_ = open(path.c_str(), O_RDWR);
  if (fd_ < 0) throw ToolFailure("cannot open " + path + " for writing: " + SystemReason());
  struct stat status {};
  std::string problem;
  if (fstat(fd_, &status) != 0) {
    problem = SystemReason();
  } else if (!S_ISREG(status.st_mode)) {
    problem = "not a regular file";
  }
  if (!problem.empty()) {
    close(fd_);
    throw ToolFailure("cannot use " + path + ": " + problem);
  }
  size_ = static_cast<uint64_t>(status.st_size);
}

RecordUpdate::~RecordUpdate() {
  if (fd_ >= 0) close(fd_);
}

resource::ImageRecord RecordUpdate::readRecord(uint16_t n) const {
  resource::ImageRecord record;
  uint64_t start = uint64_t{n} * kImageRecordSize;
  if (start < size_) {
    size_t inFile = static_cast<size_t>(std::min<uint64_t>(kImageRecordSize, size_ - start));
    if (!ReadFullyAt(fd_, record.bytes.data(), inFile, start)) {
      throw ToolFailure("cannot read " + path_ + ": " + SystemReason());
    }
  }
  return record;
}

void RecordUpdate::writeRecord(uint16_t n, const resource::ImageRecord& record) {
  const uint64_t recordStart = uint64_t{n} * kImageRecordSize;
  const uint64_t recordEnd = recordStart + kImageRecordSize;
  // What the write covers: the record itself, or when it lies beyond the end
  // of the file, everything from the old end on.
  const uint64_t writeStart = std::min(recordStart, size_);
  std::vector<uint8_t> bytes(static_cast<size_t>(recordEnd - writeStart), 0);
  std::copy(record.bytes.begin(), record.bytes.end(),
            bytes.begin() + static_cast<ptrdiff_t>(recordStart - writeStart));

  std::vector<uint8_t> before(static_cast<size_t>(std::min(recordEnd, size_) - writeStart));
  if (!before.empty() && !ReadFullyAt(fd_, before.data(), before.size(), writeStart)) {
    throw ToolFailure("cannot read " + path_ + ": " + SystemReason());
  }

  if (!WriteFullyAt(fd_, bytes.data(), bytes.size(), writeStart) || fsync(fd_) != 0) {
    std::string reason = SystemReason();
    bool undone = WriteFullyAt(fd_, before.data(), before.size(), writeStart) &&
                  ftruncate(fd_, static_cast<off_t>(size_)) == 0 && fsync(fd_) == 0;
    throw ToolFailure("cannot write " + path_ + ": " + reason +
                      (undone ? " (the file is as it was)" : " (the file may be damaged)"));
  }
  size_ = std::max(size_, recordEnd);
}

}  // namespace qrb
