/*
 * Loads a resource file into memory as whole records and notes how many bytes are left over at its
 * end. The size is taken from the open descriptor, checked against the limit, and only then used
 * to allocate the records, which are filled one after another. Every failure leaves as a
 * ToolFailure, and the descriptor closes itself on the way out.
 */
#include "tools/qrb/resource_contents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/qrb/tool_failure.h"

namespace qrb {

namespace {

constexpr uint64_t kMaxFileSize = uint64_t{kMaxRecords} * resource::kImageRecordSize;

// Owns the descriptor, so it is closed when a ToolFailure passes through too. Copying is barred
// because two owners would close it twice.
class ReadOnlyDescriptor {
 public:
  explicit ReadOnlyDescriptor(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) {}
  ~ReadOnlyDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  ReadOnlyDescriptor(const ReadOnlyDescriptor&) = delete;
  ReadOnlyDescriptor& operator=(const ReadOnlyDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads exactly size bytes from the descriptor's current position.
bool ReadFully(int fd, uint8_t* into, size_t size) {
  while (size > 0) {
    ssize_t got = read(fd, into, size);
    if (got < 0 && errno == EINTR) continue;
    // End of file sets no errno, so it is cleared here; the caller tells an early end from a read
    // error by the zero.
    if (got == 0) errno = 0;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace

// Reads errno as it stands, so call it before anything else can change it.
std::string SystemReason() { return std::strerror(errno); }

ResourceContents ReadResourceContents(const std::string& path) {
  ReadOnlyDescriptor file(path);
  if (file.get() < 0) throw ToolFailure("cannot open " + path + ": " + SystemReason());
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    throw ToolFailure("cannot read " + path + ": " + SystemReason());
  }
  if (!S_ISREG(status.st_mode)) throw ToolFailure(path + " is not a regular file");
  uint64_t size = static_cast<uint64_t>(status.st_size);
  // Allows kMaxRecords whole records and a cut-off one after them; one byte more would make a
  // further whole record.
  if (size > kMaxFileSize + resource::kImageRecordSize - 1) {
    throw ToolFailure(path + " is too large for a resource file (" + std::to_string(size) +
                      " bytes)");
  }

  ResourceContents contents;
  contents.sizeInBytes = size;
  // A file of two records and 5 bytes gives 2 records here and 5 trailing bytes, which are counted
  // but not read.
  contents.records.resize(size / resource::kImageRecordSize);
  contents.trailingBytes = static_cast<uint32_t>(size % resource::kImageRecordSize);
  for (resource::ImageRecord& record : contents.records) {
    if (!ReadFully(file.get(), record.bytes.data(), record.bytes.size())) {
      throw ToolFailure("cannot read " + path + ": " +
                        (errno != 0 ? SystemReason() : std::string("it ended early")));
    }
  }
  return contents;
}

}  // namespace qrb
