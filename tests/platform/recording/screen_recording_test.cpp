// The machine's recordings in headless runs of a small program: which
// retraces become frames, what they show, how long they last, and how a
// recording starts, stops and fails without harming the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine/machine_state.h"
#include "platform/machine/recording_control.h"
#include "platform/pc/display.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/runtime.h"
#include "platform/recording/frame_output.h"
#include "platform/recording/gif_recording.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/gif_frames.h"

namespace {

using namespace platform;
using gif_frames::Frame;
using gif_frames::GifMovie;
using platform::detail::RetraceHundredths;
using platform_test::MachineTest;
using platform_test::ScratchDirectory;

class ScreenRecordingTest : public MachineTest {
 protected:
  void Start(const std::string& script, const std::string& recordPath = {}) {
    MachineSettings settings;
    settings.display = DisplayKind::Headless;
    settings.inputScriptText = script;
    settings.recordPath = recordPath;
    StartMachine(settings, {}, "platform_tests");
  }

  // What a person sees now, kept for the comparison at the end.
  void Remember() {
    std::vector<uint32_t> pixels(kFrameSize);
    detail::ComposeVisibleFrame(pixels.data());
    seen_.push_back({RetraceCount(), std::move(pixels)});
  }

  // One retrace of a program that draws: the wait, then what a person sees
  // once it has begun.
  void Retrace() {
    WaitForRetrace();
    Remember();
  }

  // Every remembered picture from `from` on is what the recording shows at
  // its retrace, counted from the retrace the recording began.
  void ExpectRecordingShowsWhatWasSeen(const std::string& path, uint32_t began, size_t from = 0) {
    const GifMovie movie(path);
    ASSERT_EQ(movie.Problem(), "");
    std::vector<std::pair<uint64_t, Frame>> shown;  // start in hundredths, frame
    uint64_t start = 0;
    movie.Compose([&](const Frame& frame) {
      shown.push_back({start, frame});
      start += frame.delay;
    });
    ASSERT_FALSE(shown.empty());
    for (size_t n = from; n < seen_.size(); ++n) {
      const uint64_t at = RetraceHundredths(seen_[n].first - began);
      size_t i = 0;
      while (i + 1 < shown.size() && shown[i + 1].first <= at) ++i;
      ASSERT_EQ(shown[i].second.pixels, seen_[n].second) << "retrace " << seen_[n].first;
    }
  }

  ScratchDirectory scratch_;
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> seen_;
};

TEST_F(ScreenRecordingTest, EveryRetraceShowsWhatAPersonSawThenWithTheCursor) {
  const std::string clip = scratch_.Path("run.gif");
  Start("wait 4\nmove 100 50\nwait 3\nmove 316 196\n", clip);
  SetVideoMode(VideoMode::Graphics);
  MouseDriverReset();
  MouseDriverShowCursor();
  Retrace();
  const uint32_t began = RetraceCount();
  for (uint16_t step = 0; step < 12; ++step) {
    if (step % 3 != 2) VideoSegment()[step * 700u + 5] = static_cast<uint8_t>(step + 1);
    if (step == 8) WriteColour(2, 63, 0, 0);  // a retrace that changes only a colour
    Retrace();
  }
  WaitForRetrace();
  detail::FinishMachine();
  ExpectRecordingShowsWhatWasSeen(clip, began);
}

TEST_F(ScreenRecordingTest, UnchangedRetracesAndTextModeMakeNoFrames) {
  const std::string clip = scratch_.Path("still.gif");
  Start({}, clip);
  for (int i = 0; i < 5; ++i) WaitForRetrace();  // text mode: nothing to see
  SetVideoMode(VideoMode::Graphics);
  WaitForRetrace();
  const uint32_t began = RetraceCount();
  for (int i = 0; i < 20; ++i) WaitForRetrace();
  VideoSegment()[0] = 9;
  for (int i = 0; i < 9; ++i) WaitForRetrace();
  const uint32_t end = RetraceCount();
  detail::FinishMachine();

  const GifMovie movie(clip);
  ASSERT_EQ(movie.Problem(), "");
  ASSERT_EQ(movie.FrameCount(), 2);
  std::vector<uint32_t> delays;
  movie.Compose([&](const Frame& frame) { delays.push_back(frame.delay); });
  EXPECT_EQ(delays[0], RetraceHundredths(21));
  EXPECT_EQ(delays[0] + delays[1], RetraceHundredths(end - began));
}

TEST_F(ScreenRecordingTest, AScriptRecordsTheStretchBetweenStartAndStop) {
  const std::string clip = scratch_.Path("stretch.gif");
  Start("wait 10\nrecord start " + clip + "\nwait 25\nrecord stop\n");
  SetVideoMode(VideoMode::Graphics);
  for (uint16_t i = 0; i < 50; ++i) {
    // Colours of the standard table's cube, none of them black.
    VideoSegment()[i * 10u] = static_cast<uint8_t>(i + 40);
    Retrace();
  }
  const size_t firstInside = 10 - seen_.front().first;
  seen_.resize(35 - seen_.front().first);
  ExpectRecordingShowsWhatWasSeen(clip, 10, firstInside);

  const GifMovie movie(clip);
  uint32_t total = 0;
  movie.Compose([&](const Frame& frame) { total += frame.delay; });
  EXPECT_EQ(total, RetraceHundredths(25)) << "the stretch lasts 25 retraces";
  EXPECT_EQ(movie.FrameCount(), 25);
}

TEST_F(ScreenRecordingTest, AFailingRecordingIsCutAndTheProgramEndsAsItWould) {
  const std::string clip = scratch_.Path("full.gif");
  std::filesystem::create_symlink("/dev/full", clip);
  EXPECT_EXIT(
      {
        Start({}, clip);
        SetVideoMode(VideoMode::Graphics);
        for (int i = 0; i < 30; ++i) {
          VideoSegment()[i] = 4;
          WaitForRetrace();
        }
        std::fputs("still running\n", stderr);
        ExitProgram(7);
      },
      ::testing::ExitedWithCode(7),
      "^QRB_RECORD: recording to '.*full.gif' cut: No space left on device\nstill running\n$");
}

// A FIFO's reader may fall behind: the recording then waits for it to take
// the bytes, however long the pipe stays full, and is never cut.
TEST_F(ScreenRecordingTest, AFifoWithASlowReaderGetsTheWholeRecording) {
  const std::string fifo = scratch_.Path("clip.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  Start({}, fifo);
  ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
  std::vector<uint8_t> received;
  std::thread slowReader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    uint8_t chunk[4096];
    ssize_t got = 0;
    while ((got = ::read(reader, chunk, sizeof chunk)) > 0) {
      received.insert(received.end(), chunk, chunk + got);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  SetVideoMode(VideoMode::Graphics);
  // Noise, so that each frame is far more than a pipe holds.
  uint32_t noise = 1;
  for (int frame = 0; frame < 4; ++frame) {
    for (uint32_t i = 0; i < kFrameSize; ++i) {
      noise = noise * 1103515245u + 12345u;
      VideoSegment()[i] = static_cast<uint8_t>(noise >> 16);
    }
    WaitForRetrace();
  }
  detail::FinishMachine();
  slowReader.join();
  ::close(reader);

  const std::string copy = scratch_.Path("received.gif");
  platform_test::WriteBytes(copy, received);
  const GifMovie movie(copy);
  ASSERT_EQ(movie.Problem(), "");
  EXPECT_EQ(movie.FrameCount(), 4);
  EXPECT_GT(received.size(), 4u * 65536u);
}

// F11's recording cut as it ends says it was cut, and no more: no line
// claims a file was written.
TEST_F(ScreenRecordingTest, AnF11RecordingCutAsItEndsNamesNoFileWritten) {
  EXPECT_EXIT(
      {
        std::filesystem::current_path(scratch_.Root());
        const test_support::FileSizeLimit limit(4096,
                                                test_support::FileSizeLimit::Writer::ThisProcess);
        Start({});
        SetVideoMode(VideoMode::Graphics);
        detail::ToggleWindowRecording();
        WaitForRetrace();
        // Noise, far more than the limit, is the frame still unwritten at the end.
        uint32_t noise = 1;
        for (uint32_t i = 0; i < kFrameSize; ++i) {
          noise = noise * 1103515245u + 12345u;
          VideoSegment()[i] = static_cast<uint8_t>(noise >> 16);
        }
        WaitForRetrace();
        detail::ToggleWindowRecording();
        ExitProgram(0);
      },
      ::testing::ExitedWithCode(0),
      "^F11: recording to 'qrb-rec-0000.gif' cut: File too large\n$");
}

// A recording that could not be opened at the script's moment says so and
// the program goes on.
TEST_F(ScreenRecordingTest, AScriptRecordingWhoseFolderWentAwaySaysSo) {
  const std::filesystem::path folder = scratch_.Root() / "gone";
  std::filesystem::create_directory(folder);
  EXPECT_EXIT(
      {
        Start("wait 2\nrecord start " + (folder / "clip.gif").string() + "\n");
        std::filesystem::remove(folder);
        SetVideoMode(VideoMode::Graphics);
        for (int i = 0; i < 5; ++i) WaitForRetrace();
        ExitProgram(0);
      },
      ::testing::ExitedWithCode(0),
      "^QRB_INPUT: line 2: cannot write '.*gone/clip.gif': No such file or directory\n$");
}

TEST_F(ScreenRecordingTest, TheEndOfTheRunEndsEveryRecordingWithAWholeFile) {
  const std::string whole = scratch_.Path("whole.gif");
  const std::string part = scratch_.Path("part.gif");
  EXPECT_EXIT(
      {
        Start("wait 3\nrecord start " + part + "\n", whole);
        SetVideoMode(VideoMode::Graphics);
        for (int i = 0; i < 10; ++i) {
          VideoSegment()[i] = 2;
          WaitForRetrace();
        }
        ExitProgram(0);
      },
      ::testing::ExitedWithCode(0), "^$");
  for (const std::string& path : {whole, part}) {
    const GifMovie movie(path);
    EXPECT_EQ(movie.Problem(), "") << path;
    EXPECT_GT(movie.FrameCount(), 5) << path;
  }
}

}  // namespace
