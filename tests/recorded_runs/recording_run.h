// Running a built program headless in a directory of its own, with an input
// script and a few more settings, and reading back what the harness wrote:
// dumps and shots as the pixels a person sees, recordings as the frame
// shown at each moment.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bytes.h"
#include "tests/support/gif_frames.h"
#include "tests/support/png_reader.h"

namespace recording_test {

struct Run {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::filesystem::path directory;  // the working directory
  std::string script;               // written to input.txt there
  std::vector<std::pair<std::string, std::string>> environment;  // more QRB_ settings
};

struct Ended {
  int exitCode = -1;
  std::string errors;  // standard error
};

Ended RunHeadless(const Run& run);

// A sample file of 151 pictures, made by `qrb sample` in the directory.
void MakeSample(const std::filesystem::path& directory);

using Pixels = std::vector<uint32_t>;  // 320 x 200, 0xFFRRGGBB

// A dump's frame through its colour table, each level v shown as
// v x 255 / 63 rounded; empty when the file is no dump.
Pixels DumpAsSeen(const std::filesystem::path& path);
using test_support::ShotPixels;

// A recording as a timeline: each frame composed over the ones before it,
// with the hundredth it starts at.
struct Timeline {
  std::string problem;  // empty when the file decoded
  std::vector<uint64_t> starts;
  std::vector<gif_frames::Frame> frames;
  uint64_t length = 0;  // every delay added up, in hundredths

  // The frame shown at the hundredth (the last one started by then).
  const gif_frames::Frame& At(uint64_t hundredth) const;
};

Timeline ReadTimeline(const std::filesystem::path& path);

// The hundredth at which retrace n begins: n / 70 s, rounded.
uint64_t HundredthOfRetrace(uint64_t n);

using test_support::ReadBytes;

}  // namespace recording_test
