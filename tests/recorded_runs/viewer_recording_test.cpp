// The viewer's show recorded headless: the recording of a stretch is, at
// every retrace, the frame the harness dumps then, and runs as long as the
// stretch; the same script records the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_run.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/program_paths.h"

namespace {

using namespace recording_test;
using test_support::ScratchDirectory;

// The picture, the whole explosion and the pause after it: retraces 280 to
// 480 of picture 7's show, a dump at each.
constexpr uint32_t kStretchStart = 280;
constexpr uint32_t kStretchStop = 480;

std::string StretchScript() {
  std::string script = "wait " + std::to_string(kStretchStart) + "\nrecord start stretch.gif\n";
  for (uint32_t retrace = kStretchStart; retrace < kStretchStop; ++retrace) {
    script += "dump " + std::to_string(retrace) + ".dump\nwait 1\n";
  }
  return script + "record stop\nwait 100\nkey Space\n";
}

Ended RunShow(const ScratchDirectory& scratch) {
  MakeSample(scratch.Root());
  return RunHeadless({QRB_KABOOMER_PATH, {".", "7"}, scratch.Root(), StretchScript(),
                      {{"QRB_RECORD", "whole.gif"}}});
}

TEST(ViewerRecording, EveryRetraceOfTheStretchShowsItsDump) {
  const ScratchDirectory scratch;
  const Ended ended = RunShow(scratch);
  ASSERT_EQ(ended.exitCode, 0) << ended.errors;
  EXPECT_EQ(ended.errors, "");
  const Timeline timeline = ReadTimeline(scratch.Path("stretch.gif"));
  ASSERT_EQ(timeline.problem, "");
  for (uint32_t retrace = kStretchStart; retrace < kStretchStop; ++retrace) {
    const Pixels dump = DumpAsSeen(scratch.Path(std::to_string(retrace) + ".dump"));
    ASSERT_EQ(dump.size(), 64000u) << retrace;
    ASSERT_EQ(timeline.At(HundredthOfRetrace(retrace - kStretchStart)).pixels, dump)
        << "retrace " << retrace;
  }
  // 200 retraces are 2857 ms.
  const int64_t ms = static_cast<int64_t>(timeline.length) * 10;
  EXPECT_LE(std::abs(ms - (kStretchStop - kStretchStart) * 1000 / 70), 10) << ms << " ms";
  EXPECT_GT(timeline.frames.size(), 50u) << "the explosion changes the frame";
}

// A recording of the whole run starts with the first frame the dumps show
// (the title, drawn in the retrace the graphics mode began, shows from the
// next), and that frame lasts until the dumps show the picture.
TEST(ViewerRecording, AWholeRunStartsAtTheFirstRetraceItsDumpsShow) {
  const ScratchDirectory scratch;
  MakeSample(scratch.Root());
  std::string script = "wait 1\n";
  std::vector<uint32_t> dumped;
  for (uint32_t retrace = 1; retrace < 250; ++retrace) {
    if (retrace < 6 || retrace > 240) {
      script += "dump " + std::to_string(retrace) + ".dump\n";
      dumped.push_back(retrace);
    }
    script += "wait 1\n";
  }
  const Ended ended = RunHeadless({QRB_KABOOMER_PATH, {".", "7"}, scratch.Root(),
                                   script + "key Space\nkey Space\n", {{"QRB_RECORD", "whole.gif"}}});
  ASSERT_EQ(ended.exitCode, 0) << ended.errors;
  const auto dump = [&](uint32_t retrace) {
    return DumpAsSeen(scratch.Path(std::to_string(retrace) + ".dump"));
  };
  // The first retrace whose dump differs from the one before, and the next.
  std::vector<uint32_t> changes;
  for (size_t n = 1; n < dumped.size(); ++n) {
    if (dump(dumped[n]) != dump(dumped[n - 1])) changes.push_back(dumped[n]);
  }
  ASSERT_EQ(changes.size(), 2u) << "the title, then the picture";
  const Timeline timeline = ReadTimeline(scratch.Path("whole.gif"));
  ASSERT_EQ(timeline.problem, "");
  ASSERT_GT(timeline.frames.size(), 2u);
  EXPECT_EQ(timeline.frames[0].pixels, dump(changes[0]));
  EXPECT_EQ(timeline.frames[1].pixels, dump(changes[1]));
  EXPECT_EQ(timeline.starts[1], HundredthOfRetrace(changes[1] - changes[0]));
}

// Each frame holds only the rectangle that changed, and never repeats the
// picture before it.
TEST(ViewerRecording, FramesStoreOnlyWhatChanged) {
  const ScratchDirectory scratch;
  ASSERT_EQ(RunShow(scratch).exitCode, 0);
  const Timeline timeline = ReadTimeline(scratch.Path("whole.gif"));
  ASSERT_EQ(timeline.problem, "");
  for (size_t n = 1; n < timeline.frames.size(); ++n) {
    const Pixels& before = timeline.frames[n - 1].pixels;
    const Pixels& after = timeline.frames[n].pixels;
    uint32_t left = 320, top = 200, right = 0, bottom = 0;
    for (uint32_t i = 0; i < 64000; ++i) {
      if (before[i] == after[i]) continue;
      left = std::min(left, i % 320);
      right = std::max(right, i % 320);
      top = std::min(top, i / 320);
      bottom = std::max(bottom, i / 320);
    }
    ASSERT_LE(left, right) << "frame " << n << " shows the same picture again";
    const gif_frames::Frame& frame = timeline.frames[n];
    EXPECT_EQ(frame.left, left) << "frame " << n;
    EXPECT_EQ(frame.top, top) << "frame " << n;
    EXPECT_EQ(frame.width, right - left + 1) << "frame " << n;
    EXPECT_EQ(frame.height, bottom - top + 1) << "frame " << n;
  }
}

TEST(ViewerRecording, TheSameScriptRecordsTheSameBytes) {
  const ScratchDirectory first;
  const ScratchDirectory second;
  ASSERT_EQ(RunShow(first).exitCode, 0);
  ASSERT_EQ(RunShow(second).exitCode, 0);
  for (const char* name : {"whole.gif", "stretch.gif"}) {
    const std::vector<uint8_t> bytes = ReadBytes(first.Path(name));
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(bytes, ReadBytes(second.Path(name))) << name;
  }
}

// A recording that cannot be written is cut with one line; the show goes
// on to its end and the program's exit status is what it would have been.
TEST(ViewerRecording, AFullDiskCutsTheRecordingNotTheShow) {
  const ScratchDirectory scratch;
  MakeSample(scratch.Root());
  std::filesystem::create_symlink("/dev/full", scratch.Path("full.gif"));
  const Ended ended = RunHeadless({QRB_KABOOMER_PATH, {".", "7"}, scratch.Root(),
                                   "wait 600\ndump end.dump\nkey Space\n",
                                   {{"QRB_RECORD", "full.gif"}}});
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(ended.errors, "QRB_RECORD: recording to 'full.gif' cut: No space left on device\n");
  EXPECT_EQ(DumpAsSeen(scratch.Path("end.dump")).size(), 64000u) << "the show went on";
}

// A recording that cannot even begin is a bad setting: the program does not
// start.
TEST(ViewerRecording, AFolderAsTheRecordingStopsTheRunBeforeItStarts) {
  const ScratchDirectory scratch;
  MakeSample(scratch.Root());
  std::filesystem::create_directory(scratch.Path("clips"));
  const Ended ended = RunHeadless({QRB_KABOOMER_PATH, {".", "7"}, scratch.Root(),
                                   "wait 600\ndump end.dump\nkey Space\n",
                                   {{"QRB_RECORD", "clips"}}});
  EXPECT_EQ(ended.exitCode, 2);
  EXPECT_EQ(ended.errors, "QRB_RECORD: cannot write 'clips': Is a directory\n");
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("end.dump")));
}

}  // namespace
