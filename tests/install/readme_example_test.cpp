// The scripted example of README.md, run as a reader would paste it: it
// leaves the two files the README promises and nothing else, nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "installed_tree.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;

// The shell lines of the README's block that writes try.txt.
std::string ReadmeExample() {
  const std::string readme = ReadText(fs::path(QRB_SOURCE_DIR) / "README.md");
  // The match begins at the fence itself, so start + 4 skips three backticks and a newline and
  // lands on "cat".
  const size_t start = readme.find("```\ncat > try.txt");
  // An empty result makes the first assertion of the test fail, so a README without this block
  // cannot pass unnoticed.
  if (start == std::string::npos) return "";
  const size_t end = readme.find("\n```", start + 4);
  // The length takes in the newline before the closing fence: with start 100 and end 150 it copies
  // 47 characters, 104 to 150.
  return readme.substr(start + 4, end - start - 3);
}

TEST(ReadmeExample, LeavesOnlyTheShotAndTheDump) {
  const std::string example = ReadmeExample();
  ASSERT_NE(example.find("build/bin/EditQRB DIR"), std::string::npos) << example;
  const ScratchDirectory scratch;
  const fs::path work = scratch.Path("work");
  fs::create_directories(work);
  // The example calls its programs as build/bin/..., relative to the folder it runs in; the link
  // makes those paths reach the build under test.
  fs::create_directory_symlink(QRB_BUILD_DIR, work / "build");
  const Outcome made = RunCommand(
      {{std::string(QRB_BUILD_DIR) + "/bin/qrb", "sample", (work / "DIR").string()}, {}, {}});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const std::string pictures = ReadText(work / "DIR" / "Resource.qrb");

  // With -e and -u the shell stops at a failing command or an unset variable, so an early failure
  // is not hidden by a later success.
  const Outcome ran = RunCommand({{"bash", "-euc", example},
                                  {{"HOME", scratch.Path("home").string()},
                                   {"XDG_STATE_HOME", scratch.Path("state").string()},
                                   {"QRB_MAX_FRAMES", "20000"}},
                                  work});
  EXPECT_EQ(ran.exitCode, 0) << ran.errors;
  EXPECT_EQ(ran.errors, "");
  EXPECT_EQ(ReadText(work / "try.png").substr(1, 3), "PNG");
  EXPECT_FALSE(ReadText(work / "last.dump").empty());
  // A set, because directory iteration gives its entries in no fixed order.
  std::set<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
    left.insert(entry.path().filename().string());
  }
  EXPECT_EQ(left, (std::set<std::string>{"DIR", "build", "try.txt", "try.png", "last.dump"}));
  EXPECT_EQ(ReadText(work / "DIR" / "Resource.qrb"), pictures);
  // The test names these two folders in the environment but never makes them, so either one
  // existing means the example wrote there.
  EXPECT_FALSE(fs::exists(scratch.Path("state"))) << "the example kept a picture";
  EXPECT_FALSE(fs::exists(scratch.Path("home")));
}

}  // namespace
}  // namespace install_test
