// Kaboomer run as its own process, headless, against small resource files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "expected_screen.h"
#include "fixture_file.h"
#include "kaboomer_process.h"
#include "tests/support/frame_compare.h"
#include "tests/support/frame_dump.h"
#include "viewer/title_screen.h"

namespace {

namespace fs = std::filesystem;
using frame_compare::FramesEqual;
using test_support::ColourTable;
using test_support::FrameDump;
using test_support::ReadDump;
using viewer_test::ExplodedScreens;
using viewer_test::FixtureRecord;
using viewer_test::Frame;
using viewer_test::KaboomerResult;
using viewer_test::KaboomerRun;
using viewer_test::PictureScreen;
using viewer_test::RunProgram;
using viewer_test::ShowColours;

// Compared byte for byte, so the uneven order of line ends in the first line is part of the
// expectation.
constexpr std::string_view kUsage =
    "Usage:\n\r\nShowQRB <\\Path_To_Resource.QRB> <Image Number>\r\n";
constexpr std::string_view kMissingFile = "Unable to find Resource.QRB!\n";

// A directory holding a resource file of the given number of records.
fs::path FixtureDirectory(const std::string& name, uint16_t records, uint16_t extraBytes = 0) {
  // The directory is emptied first if the name was used before, so a test can call this repeatedly
  // with the same name.
  const fs::path directory = viewer_test::MakeTestDirectory(name);
  viewer_test::WriteFixtureFile(directory / "Resource.QRB", records, extraBytes);
  return directory;
}

std::vector<resource::ImageRecord> Records(uint16_t first, uint16_t last) {
  std::vector<resource::ImageRecord> records;
  // Both ends are included: Records(0, 59) gives 60 records.
  for (uint16_t n = first; n <= last; ++n) {
    records.push_back(FixtureRecord(n));
  }
  return records;
}

// The run ended normally, wrote nothing to the console and left its frame.
FrameDump ExpectShown(const KaboomerResult& result) {
  // These are EXPECTs because an ASSERT cannot leave a function that returns a value.
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
  const std::optional<FrameDump> dump =
      result.lastFrame ? test_support::DumpOf(*result.lastFrame) : std::nullopt;
  EXPECT_TRUE(dump.has_value()) << "no frame dump";
  // Without a dump the caller gets an empty one, so its own comparisons can still run and report.
  return dump.value_or(FrameDump{});
}

void ExpectColours(const ColourTable& expected, const ColourTable& actual) {
  for (size_t i = 0; i < expected.size(); ++i) {
    // The ASSERT leaves only this helper, so one wrong table gives one message and the calling
    // test goes on. The int conversions print the levels as numbers and not as characters.
    ASSERT_EQ(int{actual[i]}, int{expected[i]}) << "colour entry " << i / 3 << ", level "
                                                << "RGB"[i % 3];
  }
}

// Any key, long after a single picture's show is over.
constexpr std::string_view kLateKey = "wait 2000\nkey Space\n";

TEST(KaboomerConsole, UsageTextForASecondCharacterQuestionMark) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"/?"}, {"-?"}, {"/?", "7"}}) {
    // The dump is requested although none is expected: only then does its absence show that the
    // screen stayed untouched.
    const KaboomerResult result = RunProgram({.arguments = arguments, .dump = true});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, kUsage) << arguments[0];
    EXPECT_EQ(result.errors, "");
    EXPECT_FALSE(result.lastFrame.has_value()) << "the screen was touched";
  }
}

TEST(KaboomerConsole, MissingFileMessage) {
  // A lone "?" is a directory of that name, even where the file lies in the
  // current directory.
  const fs::path withFile = FixtureDirectory("console_with_file", 51);
  const fs::path empty = viewer_test::MakeTestDirectory("console_empty");
  const fs::path nested = viewer_test::MakeTestDirectory("console_nested");
  // Here a folder bears the resource file's name, in another letter case. The expected message
  // uses the spelling found on the disk, so the lookup must ignore case.
  fs::create_directories(nested / "Resource.qrb");
  struct Case {
    KaboomerRun run;
    std::string errors;  // the one line on standard error
  };
  const std::string cannot = "Kaboomer: cannot open ";
  // The relative arguments run with a working directory of their own, because "?", "A:" and the
  // empty list are resolved against it. The last case names the file itself, and its folder is
  // searched.
  const Case cases[] = {
      {{.arguments = {"?"}, .dump = true, .directory = withFile},
       cannot + (withFile / "?/Resource.QRB").string() + ": its folder is missing\n"},
      {{.arguments = {empty.string(), "7"}, .dump = true},
       cannot + (empty / "Resource.QRB").string() + ": it is missing\n"},
      {{.arguments = {}, .dump = true, .directory = empty},
       cannot + (empty / "Resource.QRB").string() + ": it is missing\n"},
      {{.arguments = {"A:"}, .dump = true, .directory = empty},
       cannot + (empty / "Resource.QRB").string() + ": it is missing\n"},
      {{.arguments = {nested.string()}, .dump = true},
       cannot + (nested / "Resource.qrb").string() + ": it is a folder, not a file\n"},
      {{.arguments = {(empty / "Resource.qrb").string()}, .dump = true},
       cannot + (empty / "Resource.QRB").string() + ": it is missing\n"},
  };
  for (const Case& c : cases) {
    const KaboomerResult result = RunProgram(c.run);
    const std::string label = c.run.arguments.empty() ? "(none)" : c.run.arguments[0];
    // A missing file still counts as a normal end. The fixed message goes to standard output, and
    // the exact reason only to standard error.
    EXPECT_EQ(result.exitCode, 0) << label;
    EXPECT_EQ(result.output, kMissingFile) << label;
    EXPECT_EQ(result.errors, c.errors) << label;
    EXPECT_FALSE(result.lastFrame.has_value()) << label << ": the screen was touched";
  }
}

// Holds what several tests of picture 7 compare against. It is built once for the suite, because
// the exploded screen takes a whole explosion to compute; the tests only read it.
class KaboomerShowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory = new fs::path(FixtureDirectory("show", 51));
    pictureSeven = new Frame(PictureScreen(FixtureRecord(7)));
    // Runs the explosion on a headless machine inside the test process, apart from the machine in
    // the Kaboomer process under test.
    explodedSeven = new Frame(ExplodedScreens({FixtureRecord(7)}, FixtureRecord(50)));
  }
  static void TearDownTestSuite() {
    delete directory;
    delete pictureSeven;
    delete explodedSeven;
  }

  static fs::path* directory;
  static Frame* pictureSeven;
  static Frame* explodedSeven;
};

// Null until the suite is set up, so no machine is started while the program's static objects are
// being initialised.
fs::path* KaboomerShowTest::directory = nullptr;
Frame* KaboomerShowTest::pictureSeven = nullptr;
Frame* KaboomerShowTest::explodedSeven = nullptr;

TEST_F(KaboomerShowTest, OnePictureEndToEnd) {
  const FrameDump dump = ExpectShown(RunProgram(
      {.arguments = {directory->string(), "7"}, .script = std::string(kLateKey), .dump = true}));
  // The late key arrives after the explosion, so the last frame is the exploded one and not the
  // still picture.
  EXPECT_TRUE(FramesEqual(*explodedSeven, dump.frame));
  ExpectColours(ShowColours(FixtureRecord(50), FixtureRecord(7)), dump.colours);
}

// The file itself, as every other tool takes it, names its folder.
TEST_F(KaboomerShowTest, TheDirectoryIsFoundWithOrWithoutItsSeparatorOnABareDriveAndWhenEmpty) {
  // The number's spellings vary along with the directory's: "$7" and "+7" both mean 7. Runs that
  // name no folder get theirs from the working directory.
  const std::vector<KaboomerRun> runs = {
      {.arguments = {directory->string() + "\\", "$7"}},
      {.arguments = {"C:" + directory->string(), "+7"}},
      {.arguments = {"A:", "7"}, .directory = *directory},
      {.arguments = {"", "7"}, .directory = *directory},
      {.arguments = {(*directory / "resource.qrb").string(), "7"}},
      {.arguments = {"Resource.QRB", "7"}, .directory = *directory},
  };
  // Taken by value, since the script and the dump request common to all runs are filled in here.
  for (KaboomerRun run : runs) {
    run.script = kLateKey;
    run.dump = true;
    const FrameDump dump = ExpectShown(RunProgram(run));
    EXPECT_TRUE(FramesEqual(*explodedSeven, dump.frame)) << run.arguments[0];
  }
}

// Text of the panel lies in bands of rows; only the face, the shadow and
// the text's own colour appear there, and the text keeps to its centred
// span.
struct TextBand {
  std::string_view text;
  uint16_t y;
  uint8_t colour;
  // Pixels from one character to the next; the text's length times this gives the width used for
  // centring.
  uint16_t advance;
  // Rows of the glyphs alone; the shadow reaches one row further.
  uint16_t height;
};

TEST_F(KaboomerShowTest, CreditsScreenFollowsItsLayout) {
  const fs::path titleDump = viewer_test::MakeTestDirectory("title") / "title.dump";
  const KaboomerResult result =
      RunProgram({.arguments = {directory->string(), "7"},
                  .script = "wait 100\ndump " + titleDump.string() + "\n" + std::string(kLateKey),
                  .dump = true});
  ExpectShown(result);
  const std::optional<FrameDump> title = ReadDump(titleDump);
  // Everything below reads through this optional, so the test has to stop here without a dump.
  ASSERT_TRUE(title.has_value());

  std::vector<TextBand> bands = {
      {viewer::kProgramLine, 20, 13, 8, 8},
      {viewer::kCreditsHeading, 90, 14, 8, 8},
      {viewer::kPrompt, 150, 15, 6, 5},
      {viewer::kFooterLine, 173, 13, 8, 8},
  };
  for (size_t i = 0; i < viewer::kCreditLines.size(); ++i) {
    // The credit lines stand ten rows apart from row 110: the third one is at 110 + 10 * 2 = 130.
    bands.push_back({viewer::kCreditLines[i], static_cast<uint16_t>(110 + 10 * i), 11, 6, 5});
  }
  auto bandAt = [&](uint16_t y) -> const TextBand* {
    for (const TextBand& band : bands) {
      // The upper bound is included to take in the shadow's row: text at row 20 with height 8
      // covers rows 20 to 28.
      if (y >= band.y && y <= band.y + band.height) return &band;
    }
    return nullptr;
  };
  for (uint16_t y = 0; y < 200; ++y) {
    const TextBand* band = bandAt(y);
    const uint16_t width = band ? static_cast<uint16_t>(band->text.size() * band->advance) : 0;
    // Ten characters of advance 8 are 80 pixels wide and start at (320 - 80) / 2 = 120. Without a
    // band the value goes unused.
    const uint16_t left = static_cast<uint16_t>((320 - width) / 2);
    for (uint16_t x = 0; x < 320; ++x) {
      const uint8_t actual = frame_compare::PixelAt(title->frame, x, y);
      // Two rings: top and left light, bottom and right dark; the left
      // column is drawn last.
      const uint16_t ring = std::min<uint16_t>({x, y, uint16_t(319 - x), uint16_t(199 - y)});
      if (ring < 2) {
        // The left column is light down to its bottom corner, while the top row stops before the
        // right column: (0, 199) is light and (319, 0) is dark.
        const bool light = x == ring || (y == ring && x < 319 - ring);
        ASSERT_EQ(actual, light ? 7 : 8) << "ring at (" << x << ", " << y << ")";
      } else if (band && x >= left && x <= left + width) {
        ASSERT_TRUE(actual == 1 || actual == 8 || actual == band->colour)
            << "text at (" << x << ", " << y << ") is " << int{actual};
      } else {
        ASSERT_EQ(actual, 1) << "face at (" << x << ", " << y << ")";
      }
    }
  }
  // The pass above would also accept a panel without any text, so each band must show at least one
  // pixel of its own colour. That pass has already ruled these colours out elsewhere.
  for (const TextBand& band : bands) {
    int textPixels = 0;
    for (uint16_t y = band.y; y < band.y + band.height; ++y) {
      for (uint16_t x = 0; x < 320; ++x) {
        textPixels += frame_compare::PixelAt(title->frame, x, y) == band.colour;
      }
    }
    EXPECT_GT(textPixels, 0) << band.text;
  }
}

// The show's pace, in retraces from the program's start as the script's
// dumps see it: the credits screen stands 241 retraces before each picture
// (it comes up at retrace 3), the picture 60 before its explosion starts
// to change it, and the exploded picture 60 before the next credits screen.
TEST_F(KaboomerShowTest, CreditsAndPausesLastTheirRetraces) {
  // What a dump must show. NotPicture0 stands for an explosion under way: neither the credits nor
  // the untouched picture.
  enum class Shows : uint8_t { Credits, Picture0, NotPicture0, Exploded0, Picture1 };
  struct Moment {
    uint32_t retrace;
    Shows shows;
  };
  // Most moments come in pairs around a change, the last retrace of one screen and the first of
  // the next, so a shift by a single retrace fails. 451 follows from 245 + 60 for the pause and 73
  // steps of two retraces, 146 in all.
  const Moment moments[] = {
      {3, Shows::Credits},     {244, Shows::Credits},   {245, Shows::Picture0},
      {306, Shows::Picture0},  {307, Shows::NotPicture0}, {451, Shows::Exploded0},
      {512, Shows::Exploded0}, {513, Shows::Credits},   {754, Shows::Credits},
      {755, Shows::Picture1},
  };
  const fs::path dumps = viewer_test::MakeTestDirectory("timing");
  std::string script;
  uint32_t now = 0;
  for (const Moment& moment : moments) {
    // The script's waits are relative, so the moment before is subtracted: 3, then 241, then 1.
    // The moments must therefore stand in rising order, or the unsigned difference would wrap.
    script += "wait " + std::to_string(moment.retrace - now) + "\ndump " +
              (dumps / std::to_string(moment.retrace)).string() + "\n";
    now = moment.retrace;
  }
  // During picture 1's pause: the show ends after its explosion.
  script += "wait 10\nkey a\n";
  ExpectShown(RunProgram({.arguments = {directory->string()}, .script = script, .dump = true}));

  const Frame exploded0 = ExplodedScreens({FixtureRecord(0)}, FixtureRecord(50));
  const Frame picture0 = PictureScreen(FixtureRecord(0));
  const Frame picture1 = PictureScreen(FixtureRecord(1));
  for (const Moment& moment : moments) {
    const std::optional<FrameDump> dump = ReadDump(dumps / std::to_string(moment.retrace));
    ASSERT_TRUE(dump.has_value()) << moment.retrace;
    const Frame& frame = dump->frame;
    // The credits' panel: its light outer ring and its face.
    const bool credits = frame[0] == 7 && frame[10 * 320 + 10] == 1;
    switch (moment.shows) {
      case Shows::Credits:
        EXPECT_TRUE(credits) << "retrace " << moment.retrace;
        break;
      case Shows::Picture0:
        EXPECT_TRUE(FramesEqual(picture0, frame)) << "retrace " << moment.retrace;
        break;
      case Shows::NotPicture0:
        // The explosion must have changed the picture by now, and the credits must not have come
        // back.
        EXPECT_FALSE(credits || FramesEqual(picture0, frame)) << "retrace " << moment.retrace;
        break;
      case Shows::Exploded0:
        EXPECT_TRUE(FramesEqual(exploded0, frame)) << "retrace " << moment.retrace;
        break;
      case Shows::Picture1:
        EXPECT_TRUE(FramesEqual(picture1, frame)) << "retrace " << moment.retrace;
        break;
    }
  }
}

TEST_F(KaboomerShowTest, KeyDuringTheCreditsOnlyShortensTheWait) {
  const fs::path early = viewer_test::MakeTestDirectory("early") / "early.dump";
  const KaboomerResult result = RunProgram(
      {.arguments = {directory->string(), "7"},
       .script = "wait 10\nkey a\nwait 30\ndump " + early.string() + "\n" + std::string(kLateKey),
       .dump = true});
  const FrameDump last = ExpectShown(result);
  // The first key must not end the show: the picture still explodes and the program waits for the
  // second key.
  EXPECT_TRUE(FramesEqual(*explodedSeven, last.frame));
  // Long before the credits' own 241 retraces are up, the picture is
  // already there, waiting for its explosion.
  const std::optional<FrameDump> drawn = ReadDump(early);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_TRUE(FramesEqual(*pictureSeven, drawn->frame));
}

TEST_F(KaboomerShowTest, ExtendedKeyDuringTheCreditsEndsTheShowBeforeTheExplosion) {
  // The credits take the 0, the scan code still waits when the picture is
  // drawn, and the last key is that scan code: no further key is needed.
  const FrameDump dump = ExpectShown(RunProgram({.arguments = {directory->string(), "7"},
                                            .script = "wait 10\nkey Right\n",
                                            .dump = true,
                                            .maxFrames = 5000}));
  // The picture is expected whole, which shows that the explosion was skipped.
  EXPECT_TRUE(FramesEqual(*pictureSeven, dump.frame));
}

TEST_F(KaboomerShowTest, PictureBeyondTheEndShowsWhatTheBufferHeld) {
  // All bytes are zero, matching a buffer that no record has been read into.
  const resource::ImageRecord nothingRead{};
  const FrameDump dump = ExpectShown(RunProgram(
      {.arguments = {directory->string(), "120"}, .script = std::string(kLateKey), .dump = true}));
  // Record 120 lies beyond the 51 in the file, yet the show runs as usual: a blank area in colour
  // 32 that explodes under the normal sprite.
  EXPECT_TRUE(FramesEqual(ExplodedScreens({nothingRead}, FixtureRecord(50)), dump.frame));
  // The zero record also counts for the colours, so its custom entries at base 32 turn black.
  ExpectColours(ShowColours(FixtureRecord(50), nothingRead), dump.colours);
}

TEST(KaboomerSequence, KeyDuringAnExplosionEndsTheShowRightAfterIt) {
  // With 60 records the show would go on to picture 1 if the key were missed, and the last frame
  // would differ.
  const fs::path directory = FixtureDirectory("explosion_key", 60);
  const fs::path during = viewer_test::MakeTestDirectory("during") / "during.dump";
  // No key after this one: the last key taken is the one pressed during the
  // first picture's explosion.
  const FrameDump dump =
      ExpectShown(RunProgram({.arguments = {directory.string()},
                              .script = "wait 360\ndump " + during.string() + "\nkey a\n",
                              .dump = true,
                              .maxFrames = 5000}));
  const Frame exploded = ExplodedScreens({FixtureRecord(0)}, FixtureRecord(50));
  EXPECT_TRUE(FramesEqual(exploded, dump.frame));
  ExpectColours(ShowColours(FixtureRecord(50), FixtureRecord(0)), dump.colours);
  // The key really came while the explosion played.
  const std::optional<FrameDump> midway = ReadDump(during);
  ASSERT_TRUE(midway.has_value());
  // The midway frame must be neither the start nor the end of the explosion, or the key would have
  // come at another time than the test claims.
  EXPECT_FALSE(FramesEqual(PictureScreen(FixtureRecord(0)), midway->frame));
  EXPECT_FALSE(FramesEqual(exploded, midway->frame));
}

// The window's title names the picture: the first of the sequence, or the
// one given on the command line. An extended key ends the show at once.
TEST(KaboomerSequence, TitleNamesThePictureShown) {
  const fs::path directory = FixtureDirectory("window_title", 60);
  const fs::path titles = viewer_test::MakeTestDirectory("window_title_files");
  // One run for the whole sequence and one for a single picture; both write to the same title
  // file, which is read before the next run starts.
  for (const auto& [arguments, title] :
       {std::pair{std::vector<std::string>{directory.string()}, "Kaboomer - picture 0"},
        std::pair{std::vector<std::string>{directory.string(), "7"}, "Kaboomer - picture 7"}}) {
    ExpectShown(RunProgram({.arguments = arguments,
                            .script = "wait 10\ntitle " + (titles / "title.txt").string() +
                                      "\nkey Right\n",
                            .dump = true,
                            .maxFrames = 5000}));
    std::ifstream in(titles / "title.txt");
    std::string line;
    // If no title was written the line stays empty and the comparison fails.
    std::getline(in, line);
    EXPECT_EQ(line, title);
  }
}

TEST(KaboomerSequence, ReadOnlyFileIsShown) {
  const fs::path directory = FixtureDirectory("read_only", 51);
  // Leaves no write permission for anyone, so opening the file for writing as well as reading
  // would fail for an ordinary user.
  fs::permissions(directory / "Resource.QRB",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const FrameDump dump = ExpectShown(RunProgram({.arguments = {directory.string(), "7"},
                                            .script = std::string(kLateKey),
                                            .dump = true,
                                            .unprivileged = true}));
  EXPECT_TRUE(FramesEqual(ExplodedScreens({FixtureRecord(7)}, FixtureRecord(50)), dump.frame));
}

struct SequenceCase {
  uint16_t records;
  // Bytes of one more record after the whole ones; 0 ends the file on a record boundary.
  uint16_t extraBytes;
  uint16_t lastShown;
};

TEST(KaboomerSequence, AllPicturesEndAfterTheLastWholePicture) {
  // 60 records, then 60 and most of a 61st: the show ends after picture 59
  // and waits for the last key.
  for (const SequenceCase c : {SequenceCase{60, 0, 59}, SequenceCase{60, 5000, 59}}) {
    const fs::path directory = FixtureDirectory("sequence", c.records, c.extraBytes);
    const FrameDump dump = ExpectShown(RunProgram(
        {.arguments = {directory.string()}, .script = "wait 40000\nkey a\n", .dump = true}));
    EXPECT_TRUE(
        FramesEqual(ExplodedScreens(Records(0, c.lastShown), FixtureRecord(50)), dump.frame))
        << c.records << " records and " << c.extraBytes << " bytes";
    ExpectColours(ShowColours(FixtureRecord(50), FixtureRecord(c.lastShown)), dump.colours);
  }
}

TEST(KaboomerSequence, AllPicturesEndAt150) {
  // Records 0 to 151 exist, so a whole record follows number 150 and the show must stop by its own
  // limit and not at the end of the file.
  const fs::path directory = FixtureDirectory("sequence_long", 152);
  const FrameDump dump = ExpectShown(RunProgram(
      {.arguments = {directory.string()}, .script = "wait 90000\nkey a\n", .dump = true}));
  EXPECT_TRUE(FramesEqual(ExplodedScreens(Records(0, 150), FixtureRecord(50)), dump.frame));
  ExpectColours(ShowColours(FixtureRecord(50), FixtureRecord(150)), dump.colours);
}

TEST(KaboomerSequence, MissingSpriteRecordGivesAnEmptySpriteAndStopsNothing) {
  // Records 0 to 29 only, so the sprite's record 50 lies beyond the end of the file.
  const fs::path directory = FixtureDirectory("no_sprite", 30);
  const resource::ImageRecord noSprite{};
  const FrameDump all = ExpectShown(RunProgram(
      {.arguments = {directory.string()}, .script = "wait 30000\nkey a\n", .dump = true}));
  // A sprite of nothing but colour 0 is transparent, so the explosions scatter the pixels and draw
  // nothing over them.
  EXPECT_TRUE(FramesEqual(ExplodedScreens(Records(0, 29), noSprite), all.frame));
  // The missing sprite's custom colours count as zeros too and blacken their entries at base 0.
  ExpectColours(ShowColours(noSprite, FixtureRecord(29)), all.colours);

  // The same file with a single picture, since that show takes its own way to the record and must
  // cope with the missing sprite as well.
  const FrameDump one = ExpectShown(RunProgram(
      {.arguments = {directory.string(), "7"}, .script = std::string(kLateKey), .dump = true}));
  EXPECT_TRUE(FramesEqual(ExplodedScreens({FixtureRecord(7)}, noSprite), one.frame));
}

}  // namespace
