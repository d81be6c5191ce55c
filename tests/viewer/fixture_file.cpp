#include "fixture_file.h"

#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/planar_pixels.h"
#include "tests/support/resource_file_writer.h"
#include "tests/support/scratch_directory.h"

namespace viewer_test {

namespace {

constexpr uint16_t kSpriteRecord = 50;

// A small, well-mixed byte for position i of record n.
uint8_t Mixed(uint32_t n, uint32_t i) {
  uint32_t h = n * 2654435761u ^ (i + 0x9E3779B9u) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<uint8_t>(h);
}

}  // namespace

resource::ImageRecord FixtureRecord(uint16_t n) {
  resource::ImageRecord record;
  for (uint16_t i = 0; i < resource::kImageRecordSize; ++i) {
    record.bytes[i] = Mixed(n, i);
  }
  if (n == kSpriteRecord) {
    // Clear all four planes in the left half of every row and in every
    // third row, so that those pixels are colour 0.
    auto planes = record.planes();
    for (uint16_t row = 0; row < resource::kPictureHeight; ++row) {
      for (uint16_t plane = 0; plane < 4; ++plane) {
        for (uint16_t k = 0; k < 14; ++k) {
          if (k < 7 || row % 3 == 0) {
            planes[row * 56u + plane * 14u + k] = 0;
          }
        }
      }
    }
  }
  return record;
}

void WriteFixtureFile(const std::filesystem::path& path, uint16_t recordCount,
                      uint16_t extraBytes) {
  std::vector<resource::ImageRecord> records;
  for (uint16_t n = 0; n < recordCount; ++n) records.push_back(FixtureRecord(n));
  std::vector<uint8_t> bytes = test_support::ResourceFileBytes(records);
  const resource::ImageRecord partial = FixtureRecord(recordCount);
  bytes.insert(bytes.end(), partial.bytes.begin(), partial.bytes.begin() + extraBytes);
  test_support::WriteBytes(path, bytes);
}

resource::ImagePixels PixelsWithBase(const resource::ImageRecord& record, uint8_t base) {
  resource::ImagePixels pixels;
  for (uint16_t y = 0; y < resource::kPictureHeight; ++y) {
    for (uint16_t x = 0; x < resource::kPictureWidth; ++x) {
      pixels.bytes[y * resource::kPictureWidth + x] =
          static_cast<uint8_t>(test_support::PlanarColour(record, x, y) + base);
    }
  }
  return pixels;
}

std::filesystem::path MakeTestDirectory(const std::string& name) {
  namespace fs = std::filesystem;
  // One scratch folder for the test process, removed when it ends; open to
  // every user, for the runs as an ordinary user.
  static const test_support::ScratchDirectory scratch;
  fs::permissions(scratch.Root(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  fs::remove_all(scratch.Path(name));
  return scratch.Sub(name);
}

}  // namespace viewer_test
