/*
 * Makes random records that repeat for the same generator state, turns a byte comparison of two
 * pictures into a gtest result, and starts and resets the machine around each fixture test.
 */
#include "tests/resource/resource_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/machine/machine.h"
#include "tests/support/bytes.h"

namespace resource_test {

resource::ImageRecord RandomRecord(std::mt19937& random) {
  resource::ImageRecord record;
  std::uniform_int_distribution<int> byte(0, 255);
  for (uint8_t& b : record.bytes) b = static_cast<uint8_t>(byte(random));
  for (uint8_t e = 0; e < resource::kCustomColourCount; ++e) {
    // Runs after the fill, which would overwrite the masked levels; a level of 200 becomes 200 &
    // 63 = 8.
    for (auto word : {resource::ColourWord::Red, resource::ColourWord::Blue,
                      resource::ColourWord::Green}) {
      record.setCustomColourLevel(e, word, record.customColourLevel(e, word) & 63);
    }
  }
  return record;
}

// Both ranges must hold `size` bytes; a size of 0 reads neither and gives -1.
long FirstDifference(const uint8_t* a, const uint8_t* b, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return -1;
}

::testing::AssertionResult SamePicture(const resource::ImagePixels& expected,
                                       const resource::ImagePixels& actual) {
  const long at = FirstDifference(expected.data(), actual.data(), expected.bytes.size());
  if (at < 0) return ::testing::AssertionSuccess();
  // One byte per pixel, row after row, so remainder and quotient give column and row; int() prints
  // numbers, not characters.
  return ::testing::AssertionFailure()
         << "first difference at pixel (" << at % resource::kPictureWidth << ", "
         << at / resource::kPictureWidth << "): expected " << int(expected.bytes[at]) << ", got "
         << int(actual.bytes[at]);
}

void MachineTest::SetUp() {
  platform::MachineSettings settings;
  settings.display = platform::DisplayKind::Headless;
  platform::StartMachine(settings, {}, "resource_tests");
}

void MachineTest::TearDown() { platform::ResetMachine(); }

}  // namespace resource_test
