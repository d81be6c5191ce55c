// Running the built EditQRB headless in a scratch directory with a resource
// file made for the test, an input script and a frame dump, and reading back
// what it left: exit code, console output, last frame, colour table, file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "tests/support/bytes.h"
#include "tests/support/frame_compare.h"
#include "tests/support/frame_dump.h"
#include "tests/support/resource_file_writer.h"
#include "tests/support/scratch_directory.h"

namespace editor_test {

using test_support::DumpOf;
using test_support::FrameDump;
using test_support::ReadBytes;
using test_support::ReadDump;
using test_support::ScratchDirectory;
using test_support::WriteResourceFile;

// A picture of colours 0 to 15, one byte a pixel, 112 x 93.
using PictureColours = std::array<uint8_t, resource::kPicturePixels>;

// A picture in which every colour appears, different for every seed.
PictureColours PatternPicture(uint8_t seed);

// A record of the given type holding the picture and five custom colours
// (levels 0 to 63); the reserved bytes and the colour words' high bytes are
// filled with non-zero noise so that a save must carry them over.
resource::ImageRecord MakeRecord(uint16_t pictureType, const PictureColours& picture,
                                 uint8_t seed);

// Record n of a file's bytes.
resource::ImageRecord RecordOf(const std::vector<uint8_t>& file, size_t n);

struct EditorRun {
  int exitCode = -1;
  std::string output;              // standard output
  std::string errors;              // standard error
  std::optional<FrameDump> dump;   // the last graphics frame, if there was one
};

struct RunOptions {
  std::vector<std::string> arguments;
  std::string script;
  bool mouse = true;
  // QRB_RECOVERY: where discarded pictures are kept; "off" keeps none.
  std::string recovery = "off";
  // QRB_MAX_FRAMES: the run is stopped after that many retraces.
  uint32_t maxFrames = 20000;
};

// Runs EditQRB with the scratch directory as its working directory.
EditorRun RunEditor(const ScratchDirectory& directory, const RunOptions& options);

// The frame the canvas would show for the picture: every picture pixel a
// 2 x 2 block at (72 + 2u, 8 + 2v), colour 0 as 0 and colour k as 16 + k;
// outside the canvas the given frame's own pixels.
frame_compare::Frame WithCanvasOf(const frame_compare::Frame& around,
                                  const PictureColours& picture);

// The six-bit level a stored level shows as.
inline uint8_t Shown(uint8_t level) { return level & 63; }

}  // namespace editor_test
