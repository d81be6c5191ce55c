// Whole headless runs: a small program driven by a script, as the
// end-to-end tests drive the real ones.
#include <filesystem>

#include "platform/machine/window_title.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/random.h"
#include "platform/pc/runtime.h"
#include "platform/pc/timer.h"
#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using platform_test::MachineTest;
using platform_test::ReadBytes;
using platform_test::ScratchDirectory;
using platform_test::StartHeadless;

class ScriptRunTest : public MachineTest {
 protected:
  // Receives the dumps, shots and titles that the runs write.
  ScratchDirectory scratch_;
};

// Paints a pixel for every key until Esc, then a pixel where each left
// press was; polls only, never waits for a retrace.
void PollingPainter() {
  SetVideoMode(VideoMode::Graphics);
  uint16_t column = 0;
  while (true) {
    if (BiosKeyWaiting()) {
      const BiosKey key = BiosReadKey();
      // Esc is the only way out, so the loop ends only if the script gets as far as its Esc.
      if (key.character == 27) break;
      VideoSegment()[column++] = key.character;
    }
    uint16_t x = 0, y = 0;
    if (MouseDriverState(x, y) & kLeftButton) {
      // The driver's x runs over twice the frame's width, its y over the plain height: x = 200, y
      // = 100 is pixel 100 + 320 * 100 = 32100.
      VideoSegment()[static_cast<uint16_t>(x / 2 + kFrameWidth * y)] = 15;
    }
    // The count is not used; the call is one more poll, and polls move the virtual clock on.
    BiosTickCount();
  }
}

TEST_F(ScriptRunTest, PollingLoopWithoutRetracesStillEnds) {
  // The script's wait counts retraces, and the painter never waits for one. Its polls alone must
  // bring the 500 retraces, or Esc would never come and the loop would not end.
  StartHeadless("type hi\nwait 500\nkey Esc\n");
  PollingPainter();
  EXPECT_EQ(VideoSegment()[0], 'h');
  EXPECT_EQ(VideoSegment()[1], 'i');
  EXPECT_GE(RetraceCount(), 500u);
}

TEST_F(ScriptRunTest, TicksFollowTheVirtualClock) {
  StartHeadless();
  // 70 retraces make a second: 3640 / 70 = 52.
  for (int i = 0; i < 3640; ++i) WaitForRetrace();  // 52 seconds
  EXPECT_EQ(BiosTickCount(), 946);                  // 52 * 1,193,182 / 65,536
  // 16 polls make a retrace, so these 1120 polls add 70 retraces to the 3640.
  for (uint32_t i = 0; i < 16 * 70; ++i) BiosTickCount();  // one second of polls
  const uint16_t ticks = BiosTickCount();
  // 3710 retraces are 53 seconds, or 964.9 ticks, rounded down to 964. The product, 4,426,705,220,
  // does not fit in 32 bits, hence the ull.
  EXPECT_EQ(ticks, static_cast<uint16_t>(3710ull * 1193182 / (65536 * 70)));
}

TEST_F(ScriptRunTest, ScriptDumpAndShotWriteTheFrameOfTheirMoment) {
  const std::string early = scratch_.Path("early.dump");
  const std::string late = scratch_.Path("late.dump");
  const std::string shot = scratch_.Path("late.png");
  // The waits add up: the first dump falls on the second retrace, the second dump and the shot on
  // the fourth. The pixel changes between the two, so each dump must hold the frame as it was
  // then.
  StartHeadless("wait 2\ndump " + early + "\nwait 2\ndump " + late + "\nshot " + shot + "\n");
  SetVideoMode(VideoMode::Graphics);
  VideoSegment()[0] = 1;
  WaitForRetrace();
  WaitForRetrace();  // the first dump comes here
  VideoSegment()[0] = 2;
  WaitForRetrace();
  WaitForRetrace();
  const std::vector<uint8_t> first = ReadBytes(early);
  const std::vector<uint8_t> second = ReadBytes(late);
  // 320 * 200 pixels of one byte, then 256 colours of three bytes: 64000 + 768.
  ASSERT_EQ(first.size(), 64768u);
  ASSERT_EQ(second.size(), 64768u);
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(second[0], 2);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ScriptRunTest, ScriptTitleWritesTheTitleOfItsMoment) {
  const std::string early = scratch_.Path("early.txt");
  const std::string late = scratch_.Path("late.txt");
  StartHeadless("title " + early + "\nwait 2\ntitle " + late + "\n");
  // Lets the script's first command run before the title changes.
  WaitForRetrace();
  SetWindowTitle("Kaboomer - picture 7");
  WaitForRetrace();
  WaitForRetrace();
  const std::vector<uint8_t> first = ReadBytes(early);
  const std::vector<uint8_t> second = ReadBytes(late);
  // Until the program sets a title, its name stands in for one; the file ends the title with a
  // newline.
  EXPECT_EQ(std::string(first.begin(), first.end()), "platform_tests\n");
  EXPECT_EQ(std::string(second.begin(), second.end()), "Kaboomer - picture 7\n");
}

TEST_F(ScriptRunTest, DumpIsWrittenWhenTheProgramLeavesTheGraphicsMode) {
  const std::string dump = scratch_.Path("run.dump");
  StartHeadless({}, dump);
  SetVideoMode(VideoMode::Graphics);
  VideoSegment()[5] = 77;
  WriteColour(77, 1, 2, 3);
  // Leaving graphics writes the dump at once, with no retrace waited for and the machine still
  // running.
  SetVideoMode(VideoMode::Text);
  const std::vector<uint8_t> bytes = ReadBytes(dump);
  ASSERT_EQ(bytes.size(), 64768u);
  EXPECT_EQ(bytes[5], 77);
  // The colour table follows the frame. Entry 77 starts 77 * 3 = 231 bytes into it, and + 2 is its
  // third component, the 3 set above.
  EXPECT_EQ(bytes[kFrameSize + 77 * 3 + 2], 3);
}

TEST_F(ScriptRunTest, NoDumpWithoutTheGraphicsMode) {
  const std::string dump = scratch_.Path("none.dump");
  // The block runs in a child process, so its exit does not end the tests; what it leaves for the
  // checks after it is its exit code, its standard error and its files.
  EXPECT_EXIT(
      {
        StartHeadless({}, dump);
        ConsoleLine("text only");
        ExitProgram(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST_F(ScriptRunTest, ExitWritesTheDumpOfTheShownFrame) {
  const std::string dump = scratch_.Path("exit.dump");
  EXPECT_EXIT(
      {
        StartHeadless({}, dump);
        SetVideoMode(VideoMode::Graphics);
        VideoSegment()[3] = 33;
        ExitProgram(4);
      },
      ::testing::ExitedWithCode(4), "");
  // The child never left graphics mode, so it was the exit that wrote this file.
  const std::vector<uint8_t> bytes = ReadBytes(dump);
  ASSERT_EQ(bytes.size(), 64768u);
  EXPECT_EQ(bytes[3], 33);
}

TEST_F(ScriptRunTest, ReturningFromMainWritesTheDumpToo) {
  const std::string dump = scratch_.Path("return.dump");
  EXPECT_EXIT(
      {
        StartHeadless({}, dump);
        SetVideoMode(VideoMode::Graphics);
        VideoSegment()[9] = 99;
        std::exit(0);  // what returning from main does
      },
      ::testing::ExitedWithCode(0), "");
  const std::vector<uint8_t> bytes = ReadBytes(dump);
  ASSERT_EQ(bytes.size(), 64768u);
  EXPECT_EQ(bytes[9], 99);
}

// The line "fifty" proves that all 50 retraces were granted; the run is stopped only when the
// polls after it carry the clock further.
TEST_F(ScriptRunTest, FrameLimitStopsARunWith124) {
  EXPECT_EXIT(
      {
        MachineSettings settings;
        settings.display = DisplayKind::Headless;
        settings.maxFrames = 50;
        StartMachine(settings, {}, "platform_tests");
        for (int i = 0; i < 50; ++i) WaitForRetrace();  // allowed
        std::fputs("fifty\n", stderr);
        while (true) BiosKeyWaiting();
      },
      ::testing::ExitedWithCode(124),
      "fifty\nQRB_MAX_FRAMES: still running after 50 retraces, stopped\n");
}

// The first read gets the script's only key. The second waits with nothing left to come, so the
// wait itself must let retraces pass for the limit to end it.
TEST_F(ScriptRunTest, WaitingForAKeyThatNeverComesEndsAtTheFrameLimit) {
  EXPECT_EXIT(
      {
        MachineSettings settings;
        settings.display = DisplayKind::Headless;
        settings.maxFrames = 1000;
        settings.inputScriptText = "key a\n";
        StartMachine(settings, {}, "platform_tests");
        BiosReadKey();
        BiosReadKey();
      },
      ::testing::ExitedWithCode(124), "QRB_MAX_FRAMES");
}

TEST_F(ScriptRunTest, BadScriptStopsTheStartWithItsLine) {
  EXPECT_EXIT(StartHeadless("key a\n\njump 3\n"), ::testing::ExitedWithCode(2),
              "^QRB_INPUT: line 3: unknown command 'jump'\n$");
}

// The path is tried when the machine starts, although the shot would be due only a retrace later,
// so a long run does not fail at its end.
TEST_F(ScriptRunTest, UnwritableShotStopsTheStart) {
  const std::string shot = scratch_.Path("no/such/dir/x.png");
  EXPECT_EXIT(StartHeadless("wait 1\nshot " + shot + "\n"), ::testing::ExitedWithCode(2),
              "^QRB_INPUT: line 2: cannot write '.*x.png': No such file or directory\n$");
}

// A small animation that reads keys, the mouse and the random source.
void Animation() {
  SetVideoMode(VideoMode::Graphics);
  MouseDriverReset();
  for (int frame = 0; frame < 120; ++frame) {
    uint16_t x = 0, y = 0;
    const uint16_t buttons = MouseDriverState(x, y);
    // Pixels depend on the random source, and below on the pointer, the keys and the tick count,
    // so a difference in any of them between two runs can show in the dump.
    const uint16_t at = static_cast<uint16_t>(Random(64000));
    VideoSegment()[at] = static_cast<uint8_t>(frame + buttons);
    VideoSegment()[static_cast<uint16_t>(x / 2 + kFrameWidth * y)] = 200;
    // Reads only when a key is waiting; a plain read would block and upset the pace of one retrace
    // a frame.
    if (BiosKeyWaiting()) VideoSegment()[static_cast<uint16_t>(frame)] = BiosReadKey().character;
    WriteColour(static_cast<uint8_t>(frame), static_cast<uint8_t>(BiosTickCount()), 0, 0);
    WaitForRetrace();
  }
}

TEST_F(ScriptRunTest, SameScriptSameDump) {
  // The waits add up to 60 retraces, so the whole script plays within the animation's 120 frames.
  const std::string script =
      "type go\nwait 10\nclick left 100 100\nmove 5 6\nwait 30\nkey Up\ndown right\nwait 20\n"
      "up right\n";
  std::vector<std::vector<uint8_t>> dumps;
  for (const char* name : {"one.dump", "two.dump"}) {
    const std::string dump = scratch_.Path(name);
    // The second pass starts the machine again in the same process; equal dumps need the clock,
    // the random source and the input to start over with it.
    StartHeadless(script, dump);
    Animation();
    SetVideoMode(VideoMode::Text);
    dumps.push_back(ReadBytes(dump));
  }
  ASSERT_EQ(dumps[0].size(), 64768u);
  EXPECT_EQ(dumps[0], dumps[1]);
  // The script's move is in frame pixels: the driver reports x as 10, which the animation halves
  // back to 5. The pointer stays there to the end and the pixel is painted again in each frame.
  EXPECT_EQ(dumps[0][6 * 320 + 5], 200) << "pointer trail at (5, 6)";
}

}  // namespace
