// Both programs driven by long random scripts of moves, presses, releases
// and keys. Under the sanitizer build a memory fault or undefined behaviour
// anywhere on the way ends the run with a report. What must hold: the
// program lives through all of its input, quits with exit code 0 on the
// ending keys, reports nothing, and leaves the resource file as whole
// records, changed only where a save could have changed it.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "tests/robustness/program_run.h"
#include "tests/robustness/random_script.h"
#include "tests/robustness/record_fixtures.h"
#include "tests/support/program_paths.h"

namespace {

using robustness::Program;

// Retraces of random input in each run.
constexpr uint32_t kRetraces = QRB_RANDOM_RETRACES;
// The viewer's whole sequence of 151 pictures takes fewer than this.
constexpr uint32_t kViewerSequence = 100000;

constexpr const char* kEndDump = "end-of-input.dump";

// Room for the dumps, and for records 0 to 11 and part of record 12.
constexpr uint16_t kFirstFailingRecord = 12;
constexpr uint64_t kSizeLimit = kFirstFailingRecord * resource::kImageRecordSize + 3000;

enum class FileKind : uint8_t {
  Sample,    // the noisy sample, written normally
  SizeLimited,  // the sample under a file size limit inside record 12: saves of
                // pictures 12 and up fail, the first cut short
};

struct RandomCase {
  const char* name;
  Program program;
  uint32_t seed;
  uint32_t retraces;
  bool savesAllowed;
  uint32_t keyGap;
  std::vector<std::string> arguments;
  // Runs of the program, each with its own script; the retraces are shared
  // out among them.
  uint16_t sessions = 1;
  FileKind file = FileKind::Sample;
};

void PrintTo(const RandomCase& c, std::ostream* out) { *out << c.name; }

class RandomInputTest : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomInputTest, LivesThroughItsInputAndQuitsCleanly) {
  const RandomCase& c = GetParam();
  const std::vector<uint8_t> original = robustness::NoisySampleFile();
  for (uint16_t session = 0; session < c.sessions; ++session) {
    SCOPED_TRACE("session " + std::to_string(session));
    const robustness::ScratchDirectory directory;
    const std::filesystem::path file = directory.Path("Resource.qrb");
    robustness::WriteBytes(file, original);

    robustness::ScriptPlan plan;
    plan.program = c.program;
    plan.seed = c.sessions == 1 ? c.seed : c.seed * 1000 + session;
    plan.retraces = c.retraces / c.sessions;
    plan.savesAllowed = c.savesAllowed;
    plan.keyGap = c.keyGap;
    plan.endDump = kEndDump;

    robustness::HeadlessRun run;
    run.program = c.program == Program::Editor ? QRB_EDITQRB_PATH : QRB_KABOOMER_PATH;
    run.arguments = c.arguments;
    run.script = robustness::RandomScript(plan);
    run.directory = directory.Root();
    run.maxFrames = plan.retraces + kViewerSequence;
    if (c.file == FileKind::SizeLimited) run.fileSizeLimit = kSizeLimit;
    const robustness::HeadlessResult result = robustness::RunHeadless(run);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    // A key ends the viewer's show, so only a viewer given none before the
    // end must still be running there.
    if (c.program == Program::Editor || c.keyGap == 0) {
      EXPECT_TRUE(std::filesystem::exists(directory.Path(kEndDump)))
          << "the program ended before its input did";
    }
    const std::vector<uint8_t> now = robustness::ReadBytes(file);
    if (c.file == FileKind::SizeLimited) {
      const size_t failing = kFirstFailingRecord * resource::kImageRecordSize;
      ASSERT_EQ(now.size(), original.size());
      EXPECT_TRUE(std::equal(now.begin() + failing, now.end(), original.begin() + failing))
          << "a failed save changed the file";
    }
    if (c.savesAllowed) {
      EXPECT_EQ(robustness::SavesOnlyChanged(original, now), "");
    } else {
      EXPECT_TRUE(now == original) << "a record changed with no save in the input";
    }
  }
}

// Odd editor seeds never save, even ones may. Every editor run steps
// through all nine tools, all sixteen colours and all 151 pictures.
INSTANTIATE_TEST_SUITE_P(
    Editor, RandomInputTest,
    ::testing::Values(RandomCase{"Seed1NoSaves", Program::Editor, 1, kRetraces, false, 12, {"."}},
                      RandomCase{"Seed2Saves", Program::Editor, 2, kRetraces, true, 12, {"."}},
                      RandomCase{"Seed3NoSaves", Program::Editor, 3, kRetraces, false, 12, {"."}},
                      RandomCase{"Seed4Saves", Program::Editor, 4, kRetraces, true, 12, {"."}},
                      RandomCase{"Seed5NoSaves", Program::Editor, 5, kRetraces, false, 6, {"."}},
                      RandomCase{"Seed6Saves", Program::Editor, 6, kRetraces, true, 40, {"."}},
                      RandomCase{"Seed7SizeLimited", Program::Editor, 7, kRetraces, true, 12, {"."}, 1,
                                 FileKind::SizeLimited}),
    [](const ::testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

// The viewer only reads keys; the mouse input reaches no handler. A run
// with no keys before the end goes through the whole sequence. Any key but
// one on a title screen ends the show, so keys come in many short runs of
// their own, each meeting the show at another moment.
INSTANTIATE_TEST_SUITE_P(
    Viewer, RandomInputTest,
    ::testing::Values(
        RandomCase{"Seed1AllPicturesNoKeys", Program::Viewer, 1, kViewerSequence, false, 0, {"."}},
        RandomCase{"Seed2AllPicturesKeys", Program::Viewer, 2, kRetraces, false, 700, {"."}, 50},
        RandomCase{"Seed3CurrentDirectoryKeys", Program::Viewer, 3, kRetraces, false, 1500, {}, 30},
        RandomCase{"Seed4Picture50Keys", Program::Viewer, 4, kRetraces, false, 400, {".", "50"}, 40},
        RandomCase{"Seed5Picture150NoKeys", Program::Viewer, 5, 5000, false, 0, {".", "150"}}),
    [](const ::testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

}  // namespace
