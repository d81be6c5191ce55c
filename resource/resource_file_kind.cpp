/*
 * Judges by length first and looks at the type word only when the length is no multiple of the
 * record size.
 */
#include "resource/resource_file_kind.h"

#include "resource/image_record.h"

namespace resource {

std::optional<std::string> NotAResourceFile(uint64_t length, std::span<const uint8_t> start) {
  if (length % kImageRecordSize == 0) return std::nullopt;
  // Low byte first: 69 00 (hex) is 105. An empty start gives 0, which is let through.
  const uint16_t low = start.size() > 0 ? start[0] : 0;
  const uint16_t high = start.size() > 1 ? start[1] : 0;
  const uint16_t type = static_cast<uint16_t>(low | (high << 8));
  if (type == 0 || type == kNormalPicture || type == kOverlayPicture) return std::nullopt;
  return "its size, " + std::to_string(length) + " bytes, is not a whole number of " +
         std::to_string(kImageRecordSize) + "-byte records and its first type word, " +
         std::to_string(type) + ", is neither 105 nor 112";
}

}  // namespace resource
