// The EXAMPLES of qrb's man page, run as written: every qrb line of the
// section, with ~ and the working directory a fresh directory. The page's
// export and import of one picture must succeed and leave the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/qrb/qrb_test_support.h"

namespace {

using qrb_test::RunTool;

// The lines between .nf and .fi after ".SH EXAMPLES", with roff's \- as -.
std::vector<std::string> ExampleLines(const std::string& page) {
  std::ifstream in(page);
  EXPECT_TRUE(in) << "cannot read " << page;
  std::vector<std::string> lines;
  bool inSection = false;
  bool inExample = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(".SH")) inSection = line == ".SH EXAMPLES";
    if (!inSection) continue;
    if (line == ".nf" || line == ".fi") {
      inExample = line == ".nf";
    } else if (inExample) {
      for (size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) {
        line.erase(at, 1);
      }
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line, const std::string& home) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    words.push_back(word.starts_with("~/") ? home + word.substr(1) : word);
  }
  return words;
}

// Works in another directory until the end of the scope.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST(QrbManPage, ExamplesRunAsWritten) {
  qrb_test::TempDir home;
  std::vector<std::string> lines = ExampleLines(QRB_MAN_PAGE);
  WorkingDirectory inHome(home.path());
  int imports = 0;
  qrb_test::Bytes afterSample;
  for (const std::string& line : lines) {
    std::vector<std::string> words = Words(line, home.path());
    if (words.empty() || words[0] != "qrb") continue;
    SCOPED_TRACE(line);
    auto run = RunTool(std::vector<std::string>(words.begin() + 1, words.end()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    if (words[1] == "sample") afterSample = qrb_test::ReadBytes(words[2] + "/Resource.qrb");
    if (words[1] == "import") {
      ++imports;
      EXPECT_TRUE(qrb_test::ReadBytes(words[2]) == afterSample);
    }
  }
  EXPECT_EQ(imports, 1) << "the page's example no longer imports a picture";
}

}  // namespace
