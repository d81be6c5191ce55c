// What the editor does with each kind of argument: the screen and the exit
// code it always had, and one line on standard error that names the file
// and says why it cannot be used, or that it is plainly not a resource file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "tests/editor/editor_run_support.h"
#include "tests/support/frame_compare.h"

namespace {

using editor_test::EditorRun;
using editor_test::MakeRecord;
using editor_test::PatternPicture;
using editor_test::RunOptions;
using editor_test::ScratchDirectory;

// Each argument is run through the built editor with one fixed script, and its last frame is
// compared with reference runs of a missing folder and a good one. A case pairs the argument with
// the exact error text and with the screen it must match.
enum class Screen { MissingFileBox, PictureZero };

struct Case {
  const char* what;
  std::string argument;
  std::string errorLine;  // standard error, whole; paths below the scratch folder
  Screen screen;
};

// The temporary stream closes at the end of the statement, so the bytes are in the file before an
// editor run starts.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ResourceArgumentRunTest : public ::testing::Test {
 protected:
  EditorRun Run(const std::vector<std::string>& arguments) const {
    RunOptions options;
    options.arguments = arguments;
    // The same keys go to every run, whether or not a box is up, so differences between the frames
    // come from the argument and not from the input.
    options.script = "wait 5\nkey Enter\nwait 2\nkey Q\n";
    return editor_test::RunEditor(directory_, options);
  }
  std::string Shown(const std::string& name) const { return directory_.Path(name).string(); }

  ScratchDirectory directory_;
};

TEST_F(ResourceArgumentRunTest, EachArgumentKeepsItsScreenAndExitCodeAndSaysWhy) {
  const ScratchDirectory& d = directory_;
  std::filesystem::create_directories(d.Path("good"));
  editor_test::WriteResourceFile(d.Path("good") / "Resource.qrb",
                                 {MakeRecord(resource::kNormalPicture, PatternPicture(9), 3)});
  // This makes a folder that bears the file's name.
  std::filesystem::create_directories(d.Path("nested") / "Resource.qrb");
  std::filesystem::create_directories(d.Path("png"));
  // At 962 bytes the file is shorter than one 5537-byte record. Its first two bytes, 0x89 and 'P'
  // (0x50), read low byte first, give the type word 0x5089 = 20617 that the warning quotes.
  std::vector<uint8_t> png(962, 7);
  png[0] = 0x89;
  png[1] = 'P';
  WriteBytes(d.Path("png") / "Resource.qrb", png);
  std::filesystem::create_directories(d.Path("fifo"));
  // Nothing writes to this FIFO, and a plain blocking open for reading would wait for a writer, so
  // the case also shows that the editor does not hang on it.
  ASSERT_EQ(mkfifo(d.Path("fifo/Resource.qrb").c_str(), 0600), 0);

  const std::string cannot = "EditQRB: cannot open ";
  // An argument that names an existing folder gets Resource.qrb added, even if the folder itself
  // has that name: nested/Resource.qrb becomes nested/Resource.qrb/Resource.qrb. A missing path
  // that already ends in the file name is taken as it is.
  const Case cases[] = {
      {"the folder", "good", "", Screen::PictureZero},
      {"the file itself", "good/Resource.qrb", "", Screen::PictureZero},
      {"the file in another case", "good/RESOURCE.QRB", "", Screen::PictureZero},
      {"a missing folder", "missing", cannot + Shown("missing/Resource.qrb") + ": its folder is missing\n",
       Screen::MissingFileBox},
      {"a folder without the file", "png/..", cannot + Shown("png/../Resource.qrb") + ": it is missing\n",
       Screen::MissingFileBox},
      {"a missing file named", "missing/Resource.qrb",
       cannot + Shown("missing/Resource.qrb") + ": its folder is missing\n", Screen::MissingFileBox},
      {"a folder whose Resource.qrb is a folder", "nested",
       cannot + Shown("nested/Resource.qrb") + ": it is a folder, not a file\n", Screen::MissingFileBox},
      {"that folder named as the file", "nested/Resource.qrb",
       cannot + Shown("nested/Resource.qrb/Resource.qrb") + ": it is missing\n", Screen::MissingFileBox},
      {"a FIFO", "fifo", cannot + Shown("fifo/Resource.qrb") + ": it is not a regular file\n",
       Screen::MissingFileBox},
      {"a PNG", "png",
       "EditQRB: warning: " + Shown("png/Resource.qrb") +
           " is not a resource file: its size, 962 bytes, is not a whole number of 5537-byte "
           "records and its first type word, 20617, is neither 105 nor 112; it is opened all "
           "the same\n",
       Screen::PictureZero},
  };
  const EditorRun missing = Run({"missing"});
  const EditorRun shown = Run({"good"});
  // Both reference frames are dereferenced in the loop, so the test must stop here if either is
  // absent.
  ASSERT_TRUE(missing.dump.has_value() && shown.dump.has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EditorRun run = Run({c.argument});
    EXPECT_EQ(run.exitCode, 0);
    // The whole of standard error is compared, so an extra line fails, and the good arguments must
    // print nothing.
    EXPECT_EQ(run.errors, c.errorLine);
    ASSERT_TRUE(run.dump.has_value());
    if (c.screen == Screen::MissingFileBox) {
      EXPECT_TRUE(frame_compare::FramesEqual(missing.dump->frame, run.dump->frame));
    } else if (c.argument != "png") {
      EXPECT_TRUE(frame_compare::FramesEqual(shown.dump->frame, run.dump->frame));
    } else {
      // The PNG's bytes are opened as picture data, so its screen need not match the good file's;
      // the check is only that it differs from the missing-file screen.
      EXPECT_FALSE(frame_compare::FramesEqual(missing.dump->frame, run.dump->frame));
    }
  }
}

}  // namespace
