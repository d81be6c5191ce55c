// The command line as a user meets it: help, usage mistakes, exit codes.
#include <gtest/gtest.h>

#include "tests/qrb/qrb_test_support.h"

namespace {

using qrb_test::RunTool;

// Runs the tool with good and bad command lines and looks at the exit code and at what reaches
// standard output and standard error. Help goes to standard output with exit code 0. Usage
// mistakes, a file that cannot be opened and a report that cannot be written all end in exit code
// 2, with the message on standard error.
TEST(QrbCommandLine, EverySubcommandHasHelp) {
  for (const char* command : {"info", "check", "export", "import", "sheet", "new", "sample", "recover", "thumbnail"}) {
    SCOPED_TRACE(command);
    auto run = RunTool({command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    // rfind with position 0 matches only at the very start, so the usage line must come first.
    EXPECT_EQ(run.out.rfind(std::string("Usage: qrb ") + command, 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(QrbCommandLine, OverviewListsTheCommands) {
  auto run = RunTool({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* command : {"info", "check", "export", "import", "sheet", "new", "sample", "recover", "thumbnail"}) {
    // The spaces on both sides make the name stand as a word of its own in the list, not as part
    // of a description.
    EXPECT_NE(run.out.find(std::string("  ") + command + " "), std::string::npos) << command;
  }
}

// Each mistake: exit code 2 and exactly one line on standard error.
TEST(QrbCommandLine, MistakesGiveOneLineAndExitCode2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The files a and b.png are not made here, so these messages must come from checking the
  // arguments, before a file is opened. Records are numbered from 0, so the highest number, 65535,
  // fits the largest count, 65536.
  const std::vector<Case> cases = {
      {{}, "Usage: qrb COMMAND"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"info"}, "missing arguments"},
      {{"info", "a", "1", "2"}, "unexpected argument \"2\""},
      {{"info", "--bogus", "a"}, "unknown option --bogus"},
      {{"export", "a", "1", "b.png", "--scale"}, "--scale needs a value"},
      {{"export", "a", "1", "b.png", "--scale", "0"}, "--scale must be a whole number from 1 to 16"},
      {{"export", "a", "1", "b.png", "--scale", "3x"}, "not \"3x\""},
      {{"new", "a", "--records", "-1"}, "--records must be a whole number from 1 to 65536"},
      {{"new", "a", "--records", "0"}, "--records must be a whole number from 1 to 65536"},
      {{"import", "a", "65536", "b.png"}, "the record number must be a whole number from 0 to 65535"},
      {{"import", "a", "1", "b.png", "--colours", "--nearest"},
       "--colours and --nearest do not go together"},
      {{"info", "/nonexistent/Resource.qrb"}, "cannot open /nonexistent/Resource.qrb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    auto run = RunTool(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // An empty command line is left out of the one-line rule; only its usage text and exit code
    // are checked.
    if (!c.arguments.empty()) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
}

TEST(QrbCommandLine, DoubleDashEndsTheOptions) {
  qrb_test::TempDir dir;
  auto run = RunTool({"new", "--records", "1", "--", dir.file("-odd.qrb")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The file is nothing but records, without a header, so one record gives exactly 5537 bytes.
  EXPECT_EQ(qrb_test::ReadBytes(dir.file("-odd.qrb")).size(), 5537u);
}

// A report that cannot be written is a failure, not a success in silence.
TEST(QrbCommandLine, FailingStandardOutputGivesExitCode2) {
  qrb_test::TempDir dir;
  std::string path = dir.file("Resource.qrb");
  qrb_test::WriteBytes(path, qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords()));
  // On Linux /dev/full opens normally but refuses each write as if the disk were full. The
  // arguments are good, so only the output can fail.
  auto run = qrb_test::RunToolWritingTo("/dev/full", {"info", path});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "qrb: cannot write to standard output\n");
}

}  // namespace
