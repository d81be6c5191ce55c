// ./run.sh as a new user starts it, headless, on this build tree: which file
// and picture the viewer is given for the arguments after its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "installed_tree.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;

// The frame while the first picture of the show is on the screen.
constexpr const char* kDumpThePicture = "wait 300\ndump shown.dump\nkey Space\n";

// The frame a headless run of the command leaves in `shown.dump` of the
// directory it runs in. The user's own file, run.sh's, is kept in `data/`
// there, never in the real home.
std::string ShownFrame(const std::vector<std::string>& arguments, const fs::path& directory) {
  const fs::path script = directory / "input.txt";
  std::ofstream(script) << kDumpThePicture;
  Command command{arguments, {}, directory};
  command.setting = {{"QRB_DISPLAY", "headless"},
                     {"QRB_INPUT", script.string()},
                     {"QRB_MAX_FRAMES", "2000"},
                     {"RUN_BUILD", QRB_BUILD_DIR},
                     {"XDG_DATA_HOME", (directory / "data").string()}};
  const Outcome outcome = RunCommand(command);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  return ReadText(directory / "shown.dump");
}

TEST(RunScript, ViewerGivenOnlyANumberShowsThatPictureOfTheSampleUnlessAFolderHasThatName) {
  const std::string runScript = std::string(QRB_SOURCE_DIR) + "/run.sh";
  const std::string viewer = std::string(QRB_BUILD_DIR) + "/bin/Kaboomer";
  const ScratchDirectory scratch;
  // run.sh makes the user's own file from the sample the first time it
  // needs it.
  const std::string sevenOfTheSample = ShownFrame({runScript, "Kaboomer", "7"}, scratch.Root());
  const fs::path demo = scratch.Root() / "data" / "EditQRB";
  ASSERT_TRUE(fs::is_regular_file(demo / "Resource.qrb"));
  EXPECT_EQ(sevenOfTheSample, ShownFrame({viewer, demo.string(), "7"}, scratch.Root()));
  EXPECT_NE(sevenOfTheSample, ShownFrame({viewer, demo.string()}, scratch.Root()))
      << "picture 7 looks like the first of the show";

  // A folder named 7 is the viewer's folder, as for any other name.
  fs::create_directory(scratch.Root() / "7");
  fs::copy_file(demo / "Resource.qrb", scratch.Root() / "7" / "Resource.qrb");
  EXPECT_EQ(ShownFrame({runScript, "Kaboomer", "7"}, scratch.Root()),
            ShownFrame({viewer, "7"}, scratch.Root()));
}

}  // namespace
}  // namespace install_test
