// Resource files made up for the viewer's tests, and what their records
// must look like on the screen, worked out from the record layout alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "resource/image_pixels.h"
#include "resource/image_record.h"

namespace viewer_test {

// A record whose picture and custom colours depend on n, so that no two
// records of a fixture look alike. The sprite record (50) keeps colour 0 in
// a large part of its picture so that its transparency shows.
resource::ImageRecord FixtureRecord(uint16_t n);

// A resource file of the fixture records 0 to recordCount - 1, then
// extraBytes bytes of one more.
void WriteFixtureFile(const std::filesystem::path& path, uint16_t recordCount,
                      uint16_t extraBytes = 0);

// The picture as the viewer holds it: every colour plus the base, and the
// spare row zero.
resource::ImagePixels PixelsWithBase(const resource::ImageRecord& record, uint8_t base);

// A fresh directory of its own under the system's temporary directory.
std::filesystem::path MakeTestDirectory(const std::string& name);

}  // namespace viewer_test
