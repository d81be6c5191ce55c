/*
 * Builds a resource file with noise in the bytes that no save rewrites, and compares two states of
 * a file for changes that saves could not have made. Both ask SaveMayChange, so the bytes filled
 * with noise are the very ones the comparison wants unchanged.
 */
#include "tests/robustness/record_fixtures.h"

#include <sstream>

#include "resource/image_record.h"
#include "tools/qrb/sample/sample_pictures.h"

namespace robustness {

namespace {

using resource::kImageRecordSize;

constexpr uint16_t kLastPicture = 150;

// Whether a save may rewrite the byte at this offset of a record: the
// type word (the type switch), the planes and the colour levels.
bool SaveMayChange(uint16_t offset) {
  if (offset < resource::kReservedAfterTypeOffset) return true;
  if (offset >= resource::kPlanesOffset && offset < resource::kReservedAfterPlanesOffset) return true;
  const bool inColours = offset >= resource::kCustomColoursOffset &&
                         offset < resource::kCustomColoursOffset + resource::kCustomColoursSize;
  // Words lie low byte first, so even offsets within the colours are low bytes: 0 and 2 may
  // change, 1 and 3 may not.
  return inColours && (offset - resource::kCustomColoursOffset) % 2 == 0;
}

uint16_t TypeOf(const std::vector<uint8_t>& file, size_t record) {
  const size_t at = record * kImageRecordSize;
  return static_cast<uint16_t>(file[at] | (file[at + 1] << 8));
}

}  // namespace

std::vector<uint8_t> NoisySampleFile() {
  std::vector<uint8_t> file;
  uint32_t noise = 12345;
  for (const resource::ImageRecord& record : qrb::sample::SamplePictures()) {
    for (uint16_t offset = 0; offset < kImageRecordSize; ++offset) {
      // Advances for kept bytes too, so the noise at a place depends on its position alone. The
      // byte comes from bit 16 up because the lowest bits of such a generator repeat after a few
      // steps.
      noise = noise * 1103515245u + 12345u;
      file.push_back(SaveMayChange(offset) ? record.bytes[offset]
                                           : static_cast<uint8_t>(noise >> 16));
    }
  }
  return file;
}

std::string SavesOnlyChanged(const std::vector<uint8_t>& before, const std::vector<uint8_t>& now) {
  std::ostringstream fault;
  if (now.size() % kImageRecordSize != 0) {
    fault << "the file holds " << now.size() << " bytes, not a whole number of records";
    return fault.str();
  }
  // Equal lengths let the loop below index both files with one offset.
  if (now.size() != before.size()) {
    fault << "the file went from " << before.size() << " to " << now.size() << " bytes";
    return fault.str();
  }
  for (size_t record = 0; record * kImageRecordSize < now.size(); ++record) {
    // No picture number reaches a record beyond 150.
    const bool savable = record <= kLastPicture;
    for (uint16_t offset = 0; offset < kImageRecordSize; ++offset) {
      const size_t at = record * kImageRecordSize + offset;
      if (before[at] != now[at] && !(savable && SaveMayChange(offset))) {
        fault << "record " << record << " byte " << offset << " went from " << int{before[at]}
              << " to " << int{now[at]} << ", which no save rewrites";
        return fault.str();
      }
    }
    const uint16_t type = TypeOf(now, record);
    // Both bytes of the type may change, so the word is judged whole: an unusual type passes as
    // long as it stays the same.
    if (type != TypeOf(before, record) && type != resource::kNormalPicture &&
        type != resource::kOverlayPicture) {
      fault << "record " << record << " got the type " << type;
      return fault.str();
    }
  }
  return {};
}

}  // namespace robustness
