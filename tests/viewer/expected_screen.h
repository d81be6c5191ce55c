// What the viewer's screen must show, built from the fixture records by the
// rules of the show rather than by the viewer's own drawing.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "resource/image_record.h"
#include "tests/support/frame_compare.h"
#include "tests/support/frame_dump.h"

namespace viewer_test {

using frame_compare::Frame;
using test_support::ColourTable;
using test_support::FrameDump;

// The screen just after the picture is drawn: colour 0 all round, and in the
// 149 x 123 pixels from (86, 39) screen column k showing picture column
// 3k div 4 and screen row r picture row 195r div 256, at base 32.
Frame PictureScreen(const resource::ImageRecord& picture);

// The colour table of the show: the default palette in every entry, the
// sprite's custom colours at base 0 and the picture's at base 32.
ColourTable ShowColours(const resource::ImageRecord& sprite, const resource::ImageRecord& picture);

// The screen after the explosion of each picture in turn, each played over
// its own PictureScreen from the machine's start: the screen of the last.
// Needs a headless machine; starts it afresh.
Frame ExplodedScreens(const std::vector<resource::ImageRecord>& pictures,
                      const resource::ImageRecord& sprite);

}  // namespace viewer_test
