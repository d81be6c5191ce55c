/*
 * Turns one headless run into values that tests can compare. A script is written to disk and
 * handed to the shared runner, and the dumps and recordings left in the directory are read back as
 * 0xFFRRGGBB pixels and composed frames. Timeline::At takes hundredths, so a retrace number has to
 * go through HundredthOfRetrace first.
 */
#include "recording_run.h"
#include "tests/support/program_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "tests/support/bytes.h"
#include "tests/support/frame_dump.h"
#include "tests/support/headless_run.h"

namespace recording_test {

namespace {

constexpr uint32_t kPixels = 64000;

// Adding 31, just under half of 63, makes the division round to nearest: level 32 gives 8191 / 63
// = 130, and level 63 gives 255.
uint8_t Shown(uint8_t level) { return static_cast<uint8_t>((level * 255 + 31) / 63); }

}  // namespace

Ended RunHeadless(const Run& run) {
  const std::filesystem::path script = run.directory / "input.txt";
  // The temporary stream is destroyed at the end of this statement, so the script is flushed and
  // closed before the program starts.
  std::ofstream(script) << run.script;
  const test_support::HeadlessResult ended = test_support::RunHeadless({
      .program = run.program.string(),
      .arguments = run.arguments,
      .scriptFile = script,
      .directory = run.directory,
      .dump = false,
      .environment = run.environment,
  });
  return {ended.exitCode, ended.errors};
}

void MakeSample(const std::filesystem::path& directory) {
  const std::string command =
      std::string("'") + QRB_TOOL_PATH + "' sample '" + directory.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

Pixels DumpAsSeen(const std::filesystem::path& path) {
  const std::optional<test_support::FrameDump> dump = test_support::ReadDump(path);
  if (!dump) return {};
  Pixels pixels(kPixels);
  for (uint32_t i = 0; i < kPixels; ++i) {
    const std::array<uint8_t, 3> entry = dump->Colour(dump->frame[i]);
    pixels[i] = 0xFF000000u | uint32_t{Shown(entry[0])} << 16 | uint32_t{Shown(entry[1])} << 8 |
                Shown(entry[2]);
  }
  return pixels;
}

const gif_frames::Frame& Timeline::At(uint64_t hundredth) const {
  size_t n = 0;
  while (n + 1 < starts.size() && starts[n + 1] <= hundredth) ++n;
  return frames[n];
}

Timeline ReadTimeline(const std::filesystem::path& path) {
  Timeline timeline;
  const gif_frames::GifMovie movie(path);
  timeline.problem = movie.Problem();
  if (!timeline.problem.empty()) return timeline;
  if (movie.FrameCount() == 0) timeline.problem = "no frames";
  movie.Compose([&](const gif_frames::Frame& frame) {
    // The start is taken before the delay is added, so the first frame starts at 0.
    timeline.starts.push_back(timeline.length);
    timeline.frames.push_back(frame);
    timeline.length += frame.delay;
  });
  return timeline;
}

uint64_t HundredthOfRetrace(uint64_t n) { return (n * 100 + 35) / 70; }

}  // namespace recording_test
