// The GIF a recording writes, read back with giflib's decoder and shown
// frame by frame as a viewer shows it: the pictures given, their times,
// the rectangles and colour tables they are stored with, and the file left
// when writing fails.
#include "platform/recording/gif_recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/platform_test_support.h"
#include "tests/support/gif_frames.h"
#include "tests/support/file_size_limit.h"

namespace {

using gif_frames::Frame;
using gif_frames::GifMovie;
using platform::detail::GifRecording;
using platform::detail::RetraceHundredths;
using platform_test::ScratchDirectory;
using test_support::FileSizeLimit;

constexpr uint32_t kPixels = 320 * 200;

// 256 greys, each a different level: the global colour table of the tests.
std::vector<uint32_t> Greys() {
  std::vector<uint32_t> colours(256);
  // Multiplying by 0x010101 copies the level into red, green and blue, under an opaque alpha byte.
  for (uint32_t i = 0; i < 256; ++i) colours[i] = 0xFF000000u | i * 0x010101u;
  return colours;
}

// A picture of greys that differ from pixel to pixel.
std::vector<uint32_t> GreyPattern() {
  std::vector<uint32_t> pixels(kPixels);
  // Neighbours in a row differ by 7 levels modulo 256, and the row number shifts the pattern
  // further. All values are greys of the global table, so this picture needs no table of its own.
  for (uint32_t i = 0; i < kPixels; ++i) pixels[i] = 0xFF000000u | ((i * 7 + i / 320) % 256) * 0x010101u;
  return pixels;
}

int OpenNew(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// Decodes a finished file into composed frames. If the decoder reports a problem the result is
// empty, so a caller's check of the frame count fails as well.
std::vector<Frame> FramesOf(const std::string& path) {
  const GifMovie movie(path);
  EXPECT_EQ(movie.Problem(), "") << path;
  std::vector<Frame> frames;
  if (movie.Problem().empty()) movie.Compose([&](const Frame& frame) { frames.push_back(frame); });
  return frames;
}

::testing::AssertionResult SamePicture(const std::vector<uint32_t>& expected,
                                       const std::vector<uint32_t>& actual) {
  // Both pictures must hold kPixels entries, as the sizes are not compared.
  for (uint32_t i = 0; i < kPixels; ++i) {
    if (expected[i] != actual[i]) {
      return ::testing::AssertionFailure()
             << "first difference at (" << i % 320 << ", " << i / 320 << "): " << std::hex
             << actual[i] << " instead of " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(GifRecording, DelaysFollowTheRetracesWithinHalfAHundredth) {
  for (uint64_t n = 0; n <= 10000; ++n) {
    const uint64_t t = RetraceHundredths(n);
    // t hundredths against n / 70 s, both times 700.
    const int64_t error = static_cast<int64_t>(t * 7) - static_cast<int64_t>(n * 10);
    // Half a hundredth is 3.5 on this scale, and the error is a whole number, hence 3. For retrace
    // 1 the time is 1: 7 - 10 = -3, while 2 would give 4.
    ASSERT_LE(error < 0 ? -error : error, 3) << "retrace " << n;
    if (n > 0) {
      const uint64_t step = t - RetraceHundredths(n - 1);
      // A retrace lasts 10/7 hundredths, so steps of 1 and 2 alternate unevenly. A step of 0 would
      // give a frame no time.
      ASSERT_TRUE(step == 1 || step == 2) << "retrace " << n << " lasts " << step;
    }
  }
  EXPECT_EQ(RetraceHundredths(7), 10u);
  EXPECT_EQ(RetraceHundredths(70), 100u);
}

TEST(GifRecording, FramesShowWhatWasGivenForAsLongAsItWasShown) {
  const ScratchDirectory scratch;
  const std::string path = scratch.Path("frames.gif");
  const std::vector<uint32_t> first = GreyPattern();
  std::vector<uint32_t> second = first;
  for (uint32_t y = 50; y < 52; ++y) {
    for (uint32_t x = 100; x < 103; ++x) second[y * 320 + x] = 0xFF202020u;
  }
  std::vector<uint32_t> third = second;
  third[kPixels - 1] = 0xFFFFFFFFu;
  {
    // The inner block destroys the recording before the file is read back.
    GifRecording recording(OpenNew(path), Greys().data());
    ASSERT_TRUE(recording.AddFrame(first.data(), 10));
    // An unchanged picture adds no frame, so the four calls yield three frames.
    ASSERT_TRUE(recording.AddFrame(first.data(), 11)) << "the same again only lasts longer";
    ASSERT_TRUE(recording.AddFrame(second.data(), 12));
    ASSERT_TRUE(recording.AddFrame(third.data(), 13));
    // A frame's delay is known when the next change or the end arrives; this retrace closes the
    // last frame.
    ASSERT_TRUE(recording.Finish(20));
  }
  const GifMovie movie(path);
  ASSERT_EQ(movie.Problem(), "");
  EXPECT_EQ(movie.Width(), 320);
  EXPECT_EQ(movie.Height(), 200);
  EXPECT_EQ(movie.GlobalColourCount(), 256);
  EXPECT_TRUE(movie.LoopsForever());

  const std::vector<Frame> frames = FramesOf(path);
  ASSERT_EQ(frames.size(), 3u);
  const std::vector<uint32_t>* pictures[] = {&first, &second, &third};
  // From retrace 10: 0, 2 and 3 retraces in, and the end 10 retraces in.
  const uint32_t delays[] = {3, 1, 10};
  // After the full first picture, a frame stores just the rectangle that changed: the 3 x 2 block,
  // then the last pixel.
  const uint16_t rects[][4] = {{0, 0, 320, 200}, {100, 50, 3, 2}, {319, 199, 1, 1}};
  for (size_t n = 0; n < frames.size(); ++n) {
    EXPECT_TRUE(SamePicture(*pictures[n], frames[n].pixels)) << "frame " << n;
    EXPECT_EQ(frames[n].delay, delays[n]) << "frame " << n;
    // Leaving the old picture in place is what lets a small rectangle complete the next one.
    EXPECT_EQ(frames[n].disposal, DISPOSE_DO_NOT) << "frame " << n;
    EXPECT_EQ(frames[n].left, rects[n][0]) << "frame " << n;
    EXPECT_EQ(frames[n].top, rects[n][1]) << "frame " << n;
    EXPECT_EQ(frames[n].width, rects[n][2]) << "frame " << n;
    EXPECT_EQ(frames[n].height, rects[n][3]) << "frame " << n;
    EXPECT_FALSE(frames[n].localColours) << "frame " << n << " has only greys";
  }
}

TEST(GifRecording, OnlyAFrameWithColoursBeyondTheGlobalTableCarriesItsOwn) {
  const ScratchDirectory scratch;
  const std::string path = scratch.Path("colours.gif");
  const std::vector<uint32_t> grey = GreyPattern();
  std::vector<uint32_t> red = grey;
  for (uint32_t x = 10; x < 300; ++x) red[100 * 320 + x] = 0xFFFF0000u;
  std::vector<uint32_t> blue = red;
  for (uint32_t x = 20; x < 40; ++x) blue[150 * 320 + x] = 0xFF0000FFu;
  std::vector<uint32_t> greyAgain = blue;
  // The whole picture still contains red and blue, but the changed rectangle is one grey pixel.
  // The choice of table therefore depends on the stored rectangle, not on the full picture.
  greyAgain[0] = 0xFF808080u;
  std::vector<uint32_t> greenLast = greyAgain;
  greenLast[1] = 0xFF00FF00u;
  const std::vector<uint32_t>* pictures[] = {&grey, &red, &blue, &greyAgain, &greenLast};
  // Follows the changes: grey fits the global table, red and blue do not, a grey pixel fits again,
  // and green does not.
  const bool ownTable[] = {false, true, true, false, true};
  {
    GifRecording recording(OpenNew(path), Greys().data());
    for (uint32_t n = 0; n < std::size(pictures); ++n) {
      ASSERT_TRUE(recording.AddFrame(pictures[n]->data(), n));
    }
    ASSERT_TRUE(recording.Finish(std::size(pictures)));
  }
  const std::vector<Frame> frames = FramesOf(path);
  ASSERT_EQ(frames.size(), std::size(pictures));
  for (size_t n = 0; n < frames.size(); ++n) {
    EXPECT_EQ(frames[n].localColours, ownTable[n]) << "frame " << n;
    EXPECT_TRUE(SamePicture(*pictures[n], frames[n].pixels)) << "frame " << n;
  }
}

// A frame with more colours than any GIF table holds still makes a valid
// file; the first 256 colours stay exact.
TEST(GifRecording, AFrameOfMoreThan256ColoursStillDecodes) {
  const ScratchDirectory scratch;
  const std::string path = scratch.Path("many.gif");
  std::vector<uint32_t> many(kPixels);
  // Each pixel gets a colour of its own. Near the end the product passes 24 bits, but the alpha
  // byte is already all ones, so the overflow has no effect there.
  for (uint32_t i = 0; i < kPixels; ++i) many[i] = 0xFF000000u | (i * 263u);
  {
    GifRecording recording(OpenNew(path), Greys().data());
    ASSERT_TRUE(recording.AddFrame(many.data(), 0));
    ASSERT_TRUE(recording.Finish(1));
  }
  const std::vector<Frame> frames = FramesOf(path);
  ASSERT_EQ(frames.size(), 1u);
  // The first 256 pixels bring the first 256 colours, so these must come back exactly; the rest
  // are not compared.
  for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(frames[0].pixels[i], many[i]) << i;
}

TEST(GifRecording, AStillLongerThanOneDelayIsCarriedOnByRepeats) {
  const ScratchDirectory scratch;
  const std::string path = scratch.Path("long.gif");
  const std::vector<uint32_t> first = GreyPattern();
  std::vector<uint32_t> second = first;
  second[500] = 0xFF000000u;
  {
    GifRecording recording(OpenNew(path), Greys().data());
    ASSERT_TRUE(recording.AddFrame(first.data(), 0));
    ASSERT_TRUE(recording.AddFrame(second.data(), 100000));
    ASSERT_TRUE(recording.Finish(100001));
  }
  const std::vector<Frame> frames = FramesOf(path);
  // 100000 retraces are 142857 hundredths. One GIF delay holds at most 65535, so the still takes
  // three frames, and the second picture is the fourth.
  ASSERT_EQ(frames.size(), 4u);
  uint64_t total = 0;
  for (size_t n = 0; n < 3; ++n) {
    EXPECT_TRUE(SamePicture(first, frames[n].pixels)) << "frame " << n;
    total += frames[n].delay;
  }
  EXPECT_EQ(frames[0].delay, 65535u);
  EXPECT_EQ(total, RetraceHundredths(100000));
  EXPECT_TRUE(SamePicture(second, frames[3].pixels));
  // The sum still matches the overall time, so splitting a long still causes no drift.
  EXPECT_EQ(total + frames[3].delay, RetraceHundredths(100001));
}

// Ended in the very retrace its last frame came: that frame was still shown
// for the retrace, and a delay of 0 would make a viewer skip it.
TEST(GifRecording, AFrameEndedInItsOwnRetraceLastsOneRetrace) {
  const ScratchDirectory scratch;
  const std::string path = scratch.Path("ended.gif");
  const std::vector<uint32_t> first = GreyPattern();
  std::vector<uint32_t> second = first;
  second[5] = 0xFFFFFFFFu;
  {
    GifRecording recording(OpenNew(path), Greys().data());
    ASSERT_TRUE(recording.AddFrame(first.data(), 10));
    ASSERT_TRUE(recording.AddFrame(second.data(), 13));
    ASSERT_TRUE(recording.Finish(13));
  }
  const std::vector<Frame> frames = FramesOf(path);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].delay, RetraceHundredths(3));
  // The end is counted as retrace 14 instead of 13. Three retraces in is 4 hundredths and four is
  // 6, so the last delay is 2.
  EXPECT_EQ(frames[1].delay, RetraceHundredths(4) - RetraceHundredths(3));
  EXPECT_GT(frames[1].delay, 0u);
}

TEST(GifRecording, AFileThatTakesNothingCutsTheRecordingAtOnce) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  GifRecording recording(::open("/dev/full", O_WRONLY | O_CLOEXEC), Greys().data());
  // Writes to /dev/full fail with a full-device error. The recording is cut before a frame is
  // given, so the start of the file is already written on construction.
  EXPECT_TRUE(recording.Cut());
  EXPECT_EQ(recording.Problem(), "No space left on device");
  const std::vector<uint32_t> frame = GreyPattern();
  EXPECT_FALSE(recording.AddFrame(frame.data(), 0));
  EXPECT_FALSE(recording.Finish(1));
}

TEST(GifRecording, AWriteThatFailsEndsTheFileAfterTheLastWholeFrame) {
  const ScratchDirectory scratch;
  const std::string path = scratch.Path("cut.gif");
  const std::vector<uint32_t> flat(kPixels, 0xFF404040u);
  std::vector<uint32_t> dot = flat;
  dot[321] = 0xFFFFFFFFu;
  const std::vector<uint32_t> noise = GreyPattern();  // far more than the limit
  std::string problem;
  {
    // Declared before the recording and so destroyed after it: the recording's own cleanup still
    // runs under the limit.
    const FileSizeLimit limit(4096, FileSizeLimit::Writer::ThisProcess);
    GifRecording recording(OpenNew(path), Greys().data());
    ASSERT_TRUE(recording.AddFrame(flat.data(), 0));
    ASSERT_TRUE(recording.AddFrame(dot.data(), 1));
    // This succeeds although the noise cannot fit, because a frame is held until its duration is
    // known. The next call tries to write it and reports the failure.
    ASSERT_TRUE(recording.AddFrame(noise.data(), 2));
    EXPECT_FALSE(recording.AddFrame(flat.data(), 3)) << "the noise cannot be written";
    EXPECT_TRUE(recording.Cut());
    // Copied out, as the recording is gone by the time the text is compared.
    problem = recording.Problem();
    EXPECT_FALSE(recording.AddFrame(dot.data(), 4)) << "nothing more after the cut";
    EXPECT_FALSE(recording.Finish(5));
  }
  EXPECT_EQ(problem, "File too large");
  const std::vector<Frame> frames = FramesOf(path);
  // The part of the noise frame that did get written must be gone, leaving a file that decodes
  // with the two earlier frames.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(SamePicture(flat, frames[0].pixels));
  EXPECT_TRUE(SamePicture(dot, frames[1].pixels));
  EXPECT_LE(std::filesystem::file_size(path), 4096u);
}

TEST(GifRecording, ARecordingNeverFinishedKeepsItsWholeFrames) {
  const ScratchDirectory scratch;
  const std::string path = scratch.Path("unfinished.gif");
  const std::vector<uint32_t> first = GreyPattern();
  std::vector<uint32_t> second = first;
  second[7] = 0xFF000000u;
  {
    GifRecording recording(OpenNew(path), Greys().data());
    ASSERT_TRUE(recording.AddFrame(first.data(), 0));
    // Giving the second picture at retrace 3 closes the first one. With no Finish the second gets
    // no end time, and destruction leaves a decodable file without it.
    ASSERT_TRUE(recording.AddFrame(second.data(), 3));
  }
  const std::vector<Frame> frames = FramesOf(path);
  ASSERT_EQ(frames.size(), 1u) << "the frame without its time is left out";
  EXPECT_TRUE(SamePicture(first, frames[0].pixels));
  EXPECT_EQ(frames[0].delay, RetraceHundredths(3));
}

}  // namespace
