// F12's shots: the names they take, that they never replace a file, and the
// picture they hold.
#include "platform/window/window_shot.h"


#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/protected_files.h"
#include "platform/pc/display.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using platform::kFrameHeight;
using platform::kFrameSize;
using platform::kFrameWidth;
using platform::detail::kShotNameCount;
using platform::detail::ShotFileName;
using platform::detail::ShotResult;
using platform::detail::WriteNewShot;
using platform_test::ReadBytes;
using test_support::FileSizeLimit;
using platform_test::ScratchDirectory;
using platform_test::WriteBytes;

// Every pixel a different colour, so a pixel out of place shows.
std::vector<uint32_t> GradientFrame() {
  std::vector<uint32_t> pixels(kFrameSize);
  for (uint32_t i = 0; i < kFrameSize; ++i) {
    const uint32_t x = i % kFrameWidth;
    const uint32_t y = i / kFrameWidth;
    // A column can exceed 255, so its low byte goes to red and its ninth bit to blue, while the
    // row fits in green. Column 300 of row 5 gives 0xFF2C0501 and column 44 gives 0xFF2C0500;
    // without the blue part the two would look alike.
    pixels[i] = 0xFF000000u | (x & 0xFF) << 16 | y << 8 | x >> 8;
  }
  return pixels;
}

// The 0xAARRGGBB pixels of a 320 x 200 RGB PNG; empty when it is anything else.
std::vector<uint32_t> DecodePng(const fs::path& path) { return test_support::ShotPixels(path); }

::testing::AssertionResult SamePixels(const std::vector<uint32_t>& expected,
                                      const std::vector<uint32_t>& actual) {
  // The sizes must agree before the loop, which indexes both vectors with one counter. A file that
  // did not decode arrives here as an empty vector.
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "not a 320 x 200 RGB PNG";
  }
  // Stops at the first difference and turns its index into column and row: with 320 pixels to a
  // row, index 641 is reported as (1, 2).
  for (uint32_t i = 0; i < expected.size(); ++i) {
    if (actual[i] != expected[i]) {
      return ::testing::AssertionFailure()
             << "first difference at (" << i % kFrameWidth << ", " << i / kFrameWidth
             << "): " << std::hex << actual[i] << " instead of " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// The last case ties kShotNameCount to the name's width: its highest number, 9999, is the largest
// that fits in four digits.
TEST(WindowShot, NamesCountInFourDigits) {
  const std::pair<uint16_t, const char*> cases[] = {
      {0, "qrb-shot-0000.png"},
      {7, "qrb-shot-0007.png"},
      {42, "qrb-shot-0042.png"},
      {1234, "qrb-shot-1234.png"},
      {kShotNameCount - 1, "qrb-shot-9999.png"},
  };
  for (const auto& [number, name] : cases) EXPECT_EQ(ShotFileName(number), name) << number;
}

TEST(WindowShot, AShotHoldsThePixelsExactly) {
  const ScratchDirectory directory;
  const std::vector<uint32_t> frame = GradientFrame();
  const ShotResult shot = WriteNewShot(directory.Root(), frame.data());
  // An empty problem means the shot was written. Without that there is no picture to decode, so
  // the test stops here.
  ASSERT_EQ(shot.problem, "");
  EXPECT_EQ(shot.path, directory.Root() / "qrb-shot-0000.png");
  EXPECT_TRUE(SamePixels(frame, DecodePng(shot.path)));
}

TEST(WindowShot, EachShotTakesTheFirstFreeNameAndLeavesOtherFilesAlone) {
  const ScratchDirectory directory;
  const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};
  // Taking 0000 and 0002 leaves a gap at 0001. The first shot fills the gap, the second has to
  // step over 0002 to 0003, and the third takes 0004.
  WriteBytes(directory.Path("qrb-shot-0000.png"), mine);
  WriteBytes(directory.Path("qrb-shot-0002.png"), mine);
  const std::vector<uint32_t> frame = GradientFrame();

  const char* expected[] = {"qrb-shot-0001.png", "qrb-shot-0003.png", "qrb-shot-0004.png"};
  for (const char* name : expected) {
    const ShotResult shot = WriteNewShot(directory.Root(), frame.data());
    EXPECT_EQ(shot.path, directory.Root() / name);
    EXPECT_EQ(shot.problem, "");
  }
  EXPECT_EQ(ReadBytes(directory.Path("qrb-shot-0000.png")), mine);
  EXPECT_EQ(ReadBytes(directory.Path("qrb-shot-0002.png")), mine);

  // The search starts again from 0000 at each call instead of going on from the last number, so
  // the freed 0001 is used before 0005.
  fs::remove(directory.Root() / "qrb-shot-0001.png");
  EXPECT_EQ(WriteNewShot(directory.Root(), frame.data()).path,
            directory.Root() / "qrb-shot-0001.png")
      << "a name given up is free again";
}

// A directory or a link in the way is a name taken: the shot is not written
// through the link, wherever it points.
TEST(WindowShot, ALinkOrDirectoryUnderTheNameIsSkippedNotFollowed) {
  const ScratchDirectory directory;
  fs::create_directory(directory.Root() / "qrb-shot-0000.png");
  // The link's target does not exist. A check that follows links would call this name free, and
  // opening the file through the link would create target.png.
  fs::create_symlink(directory.Root() / "target.png", directory.Root() / "qrb-shot-0001.png");
  const std::vector<uint32_t> frame = GradientFrame();
  const ShotResult shot = WriteNewShot(directory.Root(), frame.data());
  EXPECT_EQ(shot.path, directory.Root() / "qrb-shot-0002.png");
  EXPECT_FALSE(fs::exists(directory.Root() / "target.png"));
  EXPECT_TRUE(fs::is_directory(directory.Root() / "qrb-shot-0000.png"));
}

TEST(WindowShot, AnEmptyDirectoryMeansTheCurrentOne) {
  const ScratchDirectory directory;
  const fs::path before = fs::current_path();
  fs::current_path(directory.Root());
  const std::vector<uint32_t> frame = GradientFrame();
  const ShotResult shot = WriteNewShot({}, frame.data());
  // The current directory belongs to the whole process, so it is put back before the checks. The
  // returned path is the bare name, relative to the directory of the call, which is why the
  // picture is read through the scratch directory's root.
  fs::current_path(before);
  EXPECT_EQ(shot.path, "qrb-shot-0000.png");
  EXPECT_TRUE(SamePixels(frame, DecodePng(directory.Root() / "qrb-shot-0000.png")));
}

TEST(WindowShot, ADirectoryThatIsNotThereWritesNothingAndSaysWhy) {
  const ScratchDirectory directory;
  const fs::path missing = directory.Root() / "missing";
  const std::vector<uint32_t> frame = GradientFrame();
  const ShotResult shot = WriteNewShot(missing, frame.data());
  EXPECT_TRUE(shot.path.empty());
  // The first name tried is the one reported: a missing folder ends the search, unlike a name that
  // is taken.
  EXPECT_EQ(shot.problem, "cannot write '" + (missing / "qrb-shot-0000.png").string() +
                              "': No such file or directory");
}

// The recovery folder keeps the editor's pictures and nothing else.
TEST(WindowShot, TheRecoveryFolderTakesNoShot) {
  const ScratchDirectory directory;
  platform::ProtectFolder(directory.Root().string());
  const std::vector<uint32_t> frame = GradientFrame();
  const ShotResult shot = WriteNewShot(directory.Root(), frame.data());
  platform::ResetMachine();
  EXPECT_TRUE(shot.path.empty());
  // The message names the folder and no shot, because the refusal concerns the place and not a
  // single name.
  EXPECT_EQ(shot.problem, "cannot write in '" + directory.Root().string() +
                              "': it is the recovery folder of kept pictures");
  EXPECT_TRUE(fs::is_empty(directory.Root()));
}

// A folder known by what it holds, as a recovery folder by its index's
// mark, takes none either: the program's test is asked at each shot.
TEST(WindowShot, AFolderTheProgramsTestKnowsTakesNoShot) {
  const ScratchDirectory directory;
  WriteBytes(directory.Path("index.txt"), {'m'});
  // The first member is empty, so no folder is listed and the refusal rests on the function alone,
  // which looks for index.txt.
  platform::detail::ProtectPlaces(
      {{}, [](const std::string& folder) { return fs::exists(fs::path(folder) / "index.txt"); }});
  const std::vector<uint32_t> frame = GradientFrame();
  const ShotResult refused = WriteNewShot(directory.Root(), frame.data());
  // Removing the index is the one change between the two shots. An answer remembered from the
  // first call would refuse the second as well.
  fs::remove(directory.Path("index.txt"));
  const ShotResult written = WriteNewShot(directory.Root(), frame.data());
  platform::ResetMachine();
  EXPECT_EQ(refused.problem, "cannot write in '" + directory.Root().string() +
                                 "': it is the recovery folder of kept pictures");
  EXPECT_EQ(written.path, directory.Path(ShotFileName(0)));
}

TEST(WindowShot, WhenEveryNameIsTakenNothingIsReplaced) {
  const ScratchDirectory directory;
  // Fills all 10000 names with empty files, so the search runs to its end and a replaced file
  // would show by having content.
  for (uint16_t number = 0; number < kShotNameCount; ++number) {
    WriteBytes(directory.Path(ShotFileName(number)), {});
  }
  const std::vector<uint32_t> frame = GradientFrame();
  const ShotResult shot = WriteNewShot(directory.Root(), frame.data());
  EXPECT_TRUE(shot.path.empty());
  EXPECT_EQ(shot.problem, "every name from qrb-shot-0000.png to qrb-shot-9999.png is taken in '" +
                              directory.Root().string() + "'");
  EXPECT_TRUE(ReadBytes(directory.Path("qrb-shot-9999.png")).empty());
}

TEST(WindowShot, AShotCutShortIsRemovedAgain) {
  const ScratchDirectory directory;
  const std::vector<uint32_t> frame = GradientFrame();
  // Declared outside the block so that the result outlives the limit, which must be gone before
  // the last shot of this test is written.
  ShotResult shot;
  {
    // A limit of 100 bytes lets the file be created but stops the picture partway, so there is a
    // partial file to remove.
    const FileSizeLimit limit(100, FileSizeLimit::Writer::ThisProcess);
    shot = WriteNewShot(directory.Root(), frame.data());
  }
  EXPECT_TRUE(shot.path.empty());
  EXPECT_EQ(shot.problem,
            "cannot write '" + directory.Path("qrb-shot-0000.png") + "': File too large");
  // A partial file left behind would hold no whole picture and still use up its name; the next
  // shot takes 0000 again, which shows that the name was given back.
  EXPECT_FALSE(fs::exists(directory.Root() / "qrb-shot-0000.png"));
  EXPECT_EQ(WriteNewShot(directory.Root(), frame.data()).path,
            directory.Root() / "qrb-shot-0000.png");
}

}  // namespace
