// The Debian package CPack makes of this build, as scripts/package.sh makes it:
// what lintian, Debian's own checker, says of it, and what it holds beyond
// the programs. One test, since making the package takes seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "installed_tree.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;

// The package's name and version, as "name (version)".
std::string NameAndVersion(const fs::path& package) {
  const Outcome fields =
      RunCommand({{"dpkg-deb", "--field", package.string(), "Package", "Version"}, {}, {}});
  EXPECT_EQ(fields.exitCode, 0) << fields.errors;
  std::istringstream lines(fields.output);
  std::string name, version;
  std::getline(lines, name);
  std::getline(lines, version);
  if (name.size() < 9 || version.size() < 9) return fields.output;
  return name.substr(9) + " (" + version.substr(9) + ")";
}

TEST(DebianPackage, PassesLintianAndHoldsItsDocuments) {
  for (const char* tool : {"dpkg-deb", "lintian"}) {
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const ScratchDirectory scratch;
  const Outcome made = RunCommand({{QRB_CPACK, "-G", "DEB", "--config",
                                    std::string(QRB_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                                    scratch.Root().string()},
                                   {},
                                   {}});
  ASSERT_EQ(made.exitCode, 0) << made.output << made.errors;
  fs::path package;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Root())) {
    if (entry.path().extension() == ".deb") package = entry.path();
  }
  ASSERT_FALSE(package.empty()) << made.output;

  const Outcome checked =
      RunCommand({{"lintian", "--fail-on", "error,warning", package.string()}, {}, {}});
  EXPECT_EQ(checked.exitCode, 0) << checked.errors;
  EXPECT_EQ(checked.output, "") << "lintian's report";

  const Outcome listed = RunCommand({{"dpkg-deb", "--contents", package.string()}, {}, {}});
  ASSERT_EQ(listed.exitCode, 0) << listed.errors;
  for (const std::string file :
       {"./usr/share/doc/qrb-pictures/copyright", "./usr/share/doc/qrb-pictures/changelog.gz",
        "./usr/share/doc/qrb-pictures/docs/viewer.md", "./usr/share/man/man1/Kaboomer.1.gz",
        "./usr/share/applications/kaboomer.desktop", "./usr/bin/kaboomer-open",
        "./usr/share/thumbnailers/qrb.thumbnailer"}) {
    EXPECT_NE(listed.output.find(" " + file), std::string::npos) << file;
  }

  // The changelog's newest entry is this version's.
  std::istringstream changelog(ReadText(fs::path(QRB_SOURCE_DIR) / "data/changelog"));
  std::string newest;
  std::getline(changelog, newest);
  EXPECT_EQ(newest.substr(0, newest.find(')') + 1), NameAndVersion(package));
}

}  // namespace
}  // namespace install_test
