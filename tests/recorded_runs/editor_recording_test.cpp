// A painting session recorded headless: the pointer where the window shows
// it, and a colour changed by a slider showing from the retrace it changed,
// in a frame that brings its own colour table.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "recording_run.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/program_paths.h"

namespace {

using namespace recording_test;
using test_support::ScratchDirectory;

constexpr uint32_t kFirst = 10;
constexpr uint32_t kStop = 60;
// Custom colour 8 (picture colour, screen entry 24) and the red slider.
constexpr uint32_t kEntry = 24;

// From retrace 10 to 60, a shot and a dump at each after what the person
// does then: custom colour 8 picked in the strip, then the red slider
// dragged down, which changes it.
std::string SliderScript() {
  const std::map<uint32_t, std::string> actions = {
      {12, "move 59 58\ndown left"}, {13, "up left"},        {16, "move 19 143\ndown left"},
      {18, "move 19 150"},           {20, "move 19 160"},    {22, "move 19 175"},
      {24, "up left"},               {30, "move 200 100"},
  };
  std::string script = "wait " + std::to_string(kFirst) + "\nrecord start session.gif\n";
  for (uint32_t retrace = kFirst; retrace < kStop; ++retrace) {
    const auto action = actions.find(retrace);
    if (action != actions.end()) script += action->second + "\n";
    const std::string name = std::to_string(retrace);
    script += "shot " + name + ".png\ndump " + name + ".dump\nwait 1\n";
  }
  return script + "record stop\nkey Q\n";
}

TEST(EditorRecording, ASliderColourShowsFromTheRetraceItChanged) {
  const ScratchDirectory scratch;
  MakeSample(scratch.Root());
  const Ended ended = RunHeadless({QRB_EDITQRB_PATH, {"."}, scratch.Root(), SliderScript(), {}});
  ASSERT_EQ(ended.exitCode, 0) << ended.errors;
  EXPECT_EQ(ended.errors, "");
  const Timeline timeline = ReadTimeline(scratch.Path("session.gif"));
  ASSERT_EQ(timeline.problem, "");

  std::vector<uint8_t> colourBefore;
  uint32_t changedAt = 0;
  for (uint32_t retrace = kFirst; retrace < kStop; ++retrace) {
    const std::string name = std::to_string(retrace);
    const Pixels shot = ShotPixels(scratch.Path(name + ".png"));
    ASSERT_EQ(shot.size(), 64000u) << retrace;
    const gif_frames::Frame& frame = timeline.At(HundredthOfRetrace(retrace - kFirst));
    ASSERT_EQ(frame.pixels, shot) << "retrace " << retrace;

    const std::vector<uint8_t> dump = ReadBytes(scratch.Path(name + ".dump"));
    ASSERT_EQ(dump.size(), 64768u);
    const std::vector<uint8_t> colour(dump.begin() + 64000 + 3 * kEntry,
                                      dump.begin() + 64000 + 3 * kEntry + 3);
    if (colourBefore.empty()) colourBefore = colour;
    if (changedAt == 0 && colour != colourBefore) {
      changedAt = retrace;
      EXPECT_TRUE(frame.localColours) << "the frame of the change brings its colours";
      EXPECT_EQ(HundredthOfRetrace(retrace - kFirst),
                timeline.starts[&frame - timeline.frames.data()])
          << "the change starts a frame of its own at its retrace";
    }
  }
  EXPECT_NE(changedAt, 0u) << "the slider changed the colour";
  const gif_frames::Frame& first = timeline.frames.front();
  EXPECT_FALSE(first.localColours) << "the standard colours are the global table";
}

}  // namespace
