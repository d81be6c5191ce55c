// Shared pieces of the resource tests: scratch directories, whole-file
// access, reproducible random records and a started headless machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pc/counted_string.h"
#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "tests/support/bytes.h"
#include "tests/support/resource_file_writer.h"
#include "tests/support/scratch_directory.h"

namespace resource_test {

using test_support::ScratchDirectory;

// The path as the counted string a program would open it by.
inline platform::CountedString NameOf(const std::filesystem::path& path) {
  return platform::CountedString(path.string());
}

using test_support::ReadBytes;
using test_support::ResourceFileBytes;
using test_support::WriteBytes;

// Every byte random, except that the colour levels (the low bytes of the
// colour words) stay within 0 to 63 so the colour table keeps them whole.
resource::ImageRecord RandomRecord(std::mt19937& random);

// Index of the first byte where the ranges differ, or -1 when they agree.
long FirstDifference(const uint8_t* a, const uint8_t* b, size_t size);

// Fails with the first differing pixel named by its column and row.
::testing::AssertionResult SamePicture(const resource::ImagePixels& expected,
                                       const resource::ImagePixels& actual);

// A machine started headless, so the colour table can be written and read.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace resource_test
