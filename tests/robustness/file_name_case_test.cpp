// A folder that holds the resource file under several spellings: the editor
// (which asks for "Resource.qrb") and the viewer (which asks for
// "Resource.QRB") must open the same one, the first in byte order.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "tests/robustness/program_run.h"
#include "tests/support/frame_dump.h"
#include "tests/support/program_paths.h"

namespace {

using resource::kImageRecordSize;

// One record whose custom colour for picture colour 8 has the given red
// level, so the colour table tells which file was opened.
std::vector<uint8_t> FileMarked(uint8_t red) {
  std::vector<uint8_t> bytes(kImageRecordSize, 0);
  bytes[0] = 105;
  bytes[resource::kCustomColoursOffset] = red;
  return bytes;
}

// The red level of colour-table entry `entry` in the run's last frame.
int RedOf(const robustness::HeadlessResult& result, uint8_t entry) {
  const auto dump = result.lastFrame ? test_support::DumpOf(*result.lastFrame) : std::nullopt;
  return dump ? dump->Colour(entry)[0] : -1;
}

TEST(FileNameCase, EditorAndViewerOpenTheFirstSpellingInByteOrder) {
  struct Case {
    std::vector<std::string> names;  // each holds a file marked with its place here
    size_t opened;                   // the one both programs must open
  };
  const std::vector<Case> cases = {
      {{"Resource.qrb", "Resource.QRB"}, 1},
      {{"Resource.qrb", "Resource.QRB", "RESOURCE.QRB"}, 2},
      {{"resource.qrb", "Resource.qrb"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
    robustness::ScratchDirectory directory;
    std::filesystem::create_directories(directory.Root() / "pics");
    for (size_t i = 0; i < c.names.size(); ++i) {
      robustness::WriteBytes(directory.Root() / "pics" / c.names[i],
                             FileMarked(static_cast<uint8_t>(10 + i)));
    }
    const int expected = static_cast<int>(10 + c.opened);

    robustness::HeadlessRun editor;
    editor.program = QRB_EDITQRB_PATH;
    editor.arguments = {"pics"};
    editor.script = "wait 30\nkey Q\n";
    editor.directory = directory.Root();
    const robustness::HeadlessResult edited = robustness::RunHeadless(editor);
    EXPECT_EQ(edited.exitCode, 0) << edited.errors;
    EXPECT_EQ(RedOf(edited, 16 + 8), expected) << "the editor opened another file";

    robustness::HeadlessRun viewer;
    viewer.program = QRB_KABOOMER_PATH;
    viewer.arguments = {"pics", "0"};
    viewer.script = "wait 2000\nkey Space\n";
    viewer.directory = directory.Root();
    const robustness::HeadlessResult shown = robustness::RunHeadless(viewer);
    EXPECT_EQ(shown.exitCode, 0) << shown.errors;
    EXPECT_EQ(RedOf(shown, 32 + 8), expected) << "the viewer opened another file";
  }
}

}  // namespace
