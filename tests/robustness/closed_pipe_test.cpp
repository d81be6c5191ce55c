// The three programs with standard output or standard error a pipe that
// nobody reads any more: a write there fails as a write, and the program
// ends as it would have, never by SIGPIPE.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/robustness/program_run.h"
#include "tests/robustness/record_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;

struct PipeRun {
  int exitCode = -1;  // 128 + the signal for a program that was killed
  std::string other;  // what the program wrote to the stream that stayed open
};

// Runs the program in the directory, headless, with `closed` (1 or 2) a
// pipe whose reading end is closed and the other stream in a file.
PipeRun RunWithClosedPipe(const fs::path& directory, const std::string& program,
                          const std::vector<std::string>& arguments,
                          const std::vector<std::pair<std::string, std::string>>& environment,
                          int closed) {
  const fs::path otherPath = directory / "other.txt";
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  test_support::Launch launch;
  launch.arguments = {program};
  launch.directory = directory;
  launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
  launch.environment = {{"QRB_DISPLAY", "headless"}, {"QRB_RECOVERY", "off"}};
  for (const auto& [name, value] : environment) launch.environment.emplace_back(name, value);
  (closed == 1 ? launch.outputDescriptor : launch.errorsDescriptor) = ends[1];
  (closed == 1 ? launch.errors : launch.output) = otherPath;
  close(ends[0]);
  test_support::ChildProcess child(launch);
  close(ends[1]);
  PipeRun run;
  if (child.Pid() <= 0) {
    ADD_FAILURE() << "cannot run " << program;
    return run;
  }
  run.exitCode = child.Wait();
  run.other = test_support::ReadText(otherPath);
  return run;
}

struct PipeCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  std::vector<std::pair<std::string, std::string>> environment;
  int closed;          // the stream that is a closed pipe
  int exitCode;
  const char* other;   // what the other stream holds
};

void PrintTo(const PipeCase& c, std::ostream* out) { *out << c.name; }

class ClosedPipeTest : public ::testing::TestWithParam<PipeCase> {};

// The directory holds the sample file as Resource.qrb.
TEST_P(ClosedPipeTest, IsAFailedWriteAndNeverADeath) {
  const PipeCase& c = GetParam();
  const robustness::ScratchDirectory directory;
  robustness::WriteBytes(directory.Path("Resource.qrb"), robustness::NoisySampleFile());
  const PipeRun run =
      RunWithClosedPipe(directory.Root(), c.program, c.arguments, c.environment, c.closed);
  EXPECT_EQ(run.exitCode, c.exitCode);
  std::string other = run.other;  // the scratch folder shown as DIR
  const std::string root = directory.Root().string();
  for (size_t at = other.find(root); at != std::string::npos; at = other.find(root, at)) {
    other.replace(at, root.size(), "DIR");
  }
  EXPECT_EQ(other, c.other);
}

constexpr const char* kCannotWrite = "qrb: cannot write to standard output\n";

INSTANTIATE_TEST_SUITE_P(
    Programs, ClosedPipeTest,
    ::testing::Values(
        PipeCase{"EditorUsage", QRB_EDITQRB_PATH, {"/?"}, {}, 1, 0, ""},
        PipeCase{"ViewerUsage", QRB_KABOOMER_PATH, {"/?"}, {}, 1, 0, ""},
        PipeCase{"ViewerNoFile", QRB_KABOOMER_PATH, {"missing"}, {}, 1, 0,
                 "Kaboomer: cannot open DIR/missing/Resource.QRB: its folder is missing\n"},
        PipeCase{"EditorBadSetting", QRB_EDITQRB_PATH, {}, {{"QRB_MAX_FRAMES", "many"}}, 2, 2, ""},
        PipeCase{"ViewerBadSetting", QRB_KABOOMER_PATH, {}, {{"QRB_MAX_FRAMES", "many"}}, 2, 2, ""},
        PipeCase{"QrbHelp", QRB_TOOL_PATH, {"--help"}, {}, 1, 2, kCannotWrite},
        PipeCase{"QrbInfo", QRB_TOOL_PATH, {"info", "Resource.qrb"}, {}, 1, 2, kCannotWrite},
        PipeCase{"QrbCheckReport", QRB_TOOL_PATH, {"check", "Resource.qrb"}, {}, 1, 2,
                 kCannotWrite},
        PipeCase{"QrbFailure", QRB_TOOL_PATH, {"info", "missing"}, {}, 2, 2, ""}),
    [](const ::testing::TestParamInfo<PipeCase>& info) { return std::string(info.param.name); });

// Every keep fails with a line on standard error, the first one well before
// the save: the editor goes on, saves and ends as it would have.
TEST(ClosedErrorPipe, EditorGoesOnToItsSave) {
  const robustness::ScratchDirectory directory;
  const std::vector<uint8_t> before = robustness::NoisySampleFile();
  robustness::WriteBytes(directory.Path("Resource.qrb"), before);
  robustness::WriteBytes(directory.Path("blocker"), {1});
  std::ofstream(directory.Path("input.txt")) << "wait 3\nclick left 172 128\nwait 2\n"
                                                "key +\nwait 5\nkey -\nwait 5\n"
                                                "click left 172 128\nwait 2\n"
                                                "key S\nwait 5\nkey Q\n";
  const PipeRun run = RunWithClosedPipe(
      directory.Root(), QRB_EDITQRB_PATH, {},
      {{"QRB_INPUT", directory.Path("input.txt").string()},
       {"QRB_RECOVERY", directory.Path("blocker/kept").string()}},
      2);
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<uint8_t> after = robustness::ReadBytes(directory.Path("Resource.qrb"));
  EXPECT_NE(after, before) << "the save did not happen";
  EXPECT_EQ(robustness::SavesOnlyChanged(before, after), "");
}

}  // namespace
