// DOS-style typed files of fixed-size records. Errors are not thrown: an
// operation that fails leaves an error number pending, which TakeError
// fetches and clears. Error numbers follow the DOS run-time's:
//   2 file not found, 3 path not found, 4 too many open files,
//   5 access denied (also for a directory, which is not a file),
//   100 disk read error (a read that found less than a whole record),
//   101 disk write error, 103 file not open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr uint16_t kErrorFileNotFound = 2;
inline constexpr uint16_t kErrorPathNotFound = 3;
inline constexpr uint16_t kErrorTooManyFiles = 4;
inline constexpr uint16_t kErrorAccessDenied = 5;
inline constexpr uint16_t kErrorDiskRead = 100;
inline constexpr uint16_t kErrorDiskWrite = 101;
inline constexpr uint16_t kErrorFileNotOpen = 103;

enum class FileAccess : uint8_t { ReadWrite, ReadOnly };

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Opens an existing file named as the programs name it (see dos_name.h)
  // with the given record size. Never creates a file and never waits: a
  // FIFO, a device or a socket is no file (error 2), a directory error 5.
  // Returns true on success; on failure an error is pending.
  bool Open(std::string_view dosName, uint16_t recordSize, FileAccess access);
  bool IsOpen() const { return fd_ >= 0; }

  // Positions at record n (byte offset n * record size, 32-bit record index).
  void Seek(uint32_t record);
  // Reads one record. Fewer bytes than a record (none included) copies what
  // there is, leaves the rest of the buffer untouched and leaves error 100.
  void Read(void* record);
  // Writes one record at the position; writing beyond the end extends the
  // file. A read-only file refuses with error 5. The name the file was
  // opened by must still lead to it: a file removed or replaced since (a
  // new file moved over the name) gets nothing and leaves 101. Other
  // writers of the file are kept out meanwhile (an advisory lock on it,
  // flock, as qrb takes too). A failed write leaves 101
  // and every byte of the file as it was: the bytes it reached are put back
  // and a file it lengthened is cut back. That needs no new disk blocks, so
  // it holds on a full disk too (not on a file system that copies blocks on
  // every write); a hole the write filled reads as the same zeros.
  void Write(const void* record);
  // Puts what was written on stable storage; failure leaves 101, as does a
  // name that no longer leads to the file.
  void Flush();
  void Close();

  // Whole records the file holds now (partial trailing bytes not counted).
  uint32_t WholeRecords() const;

  // The pending error, 0 when there is none; clears it.
  uint16_t TakeError();

 private:
  void SetError(uint16_t code);
  // The name opened still leads to the file open.
  bool StillNamed() const;

  int fd_ = -1;
  std::string path_;  // as opened, made absolute
  uint16_t recordSize_ = 0;
  FileAccess access_ = FileAccess::ReadOnly;
  uint64_t position_ = 0;
  uint16_t pendingError_ = 0;
};

}  // namespace platform
