// Telling a file that is plainly not a resource file (a PNG, a text) from
// one that is, perhaps damaged. The rule is kept loose on purpose: it must
// never condemn a file the programs wrote or can use. Every file the
// editor or qrb writes is a whole number of records, and a file of zeros
// they extended starts with type word 0, so a file is condemned only when
// both its length is not a whole number of records and its first type word
// is none of 105, 112 or 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace resource {

// Why the file is plainly not a resource file, or nothing when it may be
// one. `start` holds the file's first bytes (at least two when it has
// them); a missing second byte counts as zero.
std::optional<std::string> NotAResourceFile(uint64_t length, std::span<const uint8_t> start);

}  // namespace resource
