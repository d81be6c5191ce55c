// A resource file read whole, for the subcommands that only look at it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resource/image_record.h"

namespace qrb {

// Record numbers are 16-bit, so a file holds at most this many that count.
inline constexpr uint32_t kMaxRecords = 65536;

struct ResourceContents {
  std::vector<resource::ImageRecord> records;  // the whole records, in file order
  uint32_t trailingBytes = 0;                  // bytes of a last record cut short
  uint64_t sizeInBytes = 0;
};

// Fails with a ToolFailure naming the file when it cannot be read, or when
// it is larger than kMaxRecords records.
ResourceContents ReadResourceContents(const std::string& path);

// The reason of the last failed system call, for messages.
std::string SystemReason();

}  // namespace qrb
