// Resource files made for tests: the records laid end to end, as the file
// holds them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "resource/image_record.h"
#include "tests/support/bytes.h"

namespace test_support {

inline std::vector<uint8_t> ResourceFileBytes(const std::vector<resource::ImageRecord>& records) {
  std::vector<uint8_t> bytes;
  bytes.reserve(records.size() * resource::kImageRecordSize);
  for (const resource::ImageRecord& record : records) {
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
  }
  return bytes;
}

// Replaces the file with the records.
inline void WriteResourceFile(const std::filesystem::path& path,
                              const std::vector<resource::ImageRecord>& records) {
  WriteBytes(path, ResourceFileBytes(records));
}

}  // namespace test_support
