/*
 * Walks a PNG's chunk headers from the file's size alone, hopping from one to the next without
 * reading their data. It reads by position, so the stream is still where it was when libpng takes
 * over. The first chunk that claims too much ends the walk with a reason.
 */
#include "tools/qrb/png/png_chunks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace qrb {

namespace {

constexpr uint64_t kSignatureBytes = 8;
constexpr uint64_t kChunkHeaderBytes = 8;  // length, then type
constexpr uint64_t kChunkCrcBytes = 4;

uint32_t BigEndianWord(const uint8_t* bytes) {
  // Each byte is widened before its shift, as a plain int could overflow with a first byte of 0x80
  // or more. Bytes 0, 0, 1, 2 give 258.
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The type as text: four letters in a PNG, anything in a forged file.
std::string ChunkType(const uint8_t* type) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    // Setting bit 0x20 folds capitals onto small letters, so one range test covers both.
    const bool letter = (type[i] | 0x20) >= 'a' && (type[i] | 0x20) <= 'z';
    text += letter ? std::string(1, static_cast<char>(type[i])) : std::string("?");
  }
  return text;
}

}  // namespace

std::string CheckPngChunkLengths(std::FILE* file) {
  struct stat status {};
  const int fd = fileno(file);
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return "";
  const uint64_t size = static_cast<uint64_t>(status.st_size);
  uint64_t at = kSignatureBytes;
  uint8_t header[kChunkHeaderBytes];
  // A header that cannot be read whole is libpng's to report.
  while (at + kChunkHeaderBytes <= size &&
         pread(fd, header, sizeof header, static_cast<off_t>(at)) ==
             static_cast<ssize_t>(sizeof header)) {
    const uint64_t length = BigEndianWord(header);
    // Cannot wrap below zero, as the loop condition has found room for the header.
    const uint64_t left = size - at - kChunkHeaderBytes;
    // Summed in 64 bits, so a length near 4 GB cannot wrap. In a 40-byte file the first chunk has
    // 24 bytes left: a length of 20 fits, 21 is refused.
    if (length + kChunkCrcBytes > left) {
      return "its " + ChunkType(header + 4) + " chunk claims " + std::to_string(length) +
             " bytes, more than the file holds";
    }
    if (ChunkType(header + 4) == "IEND") break;
    // Moves on by at least 12 bytes, so the walk ends even on empty chunks.
    at += kChunkHeaderBytes + length + kChunkCrcBytes;
  }
  return "";
}

}  // namespace qrb
