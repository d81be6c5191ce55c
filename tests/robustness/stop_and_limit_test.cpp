// The built programs under signals and a file size limit: SIGINT, SIGTERM,
// SIGHUP and SIGQUIT end a program that is blocked in a wait, promptly and with exit
// code 0; a dump or a shot beyond the limit fails with its line and the
// program goes on.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "resource/image_record.h"
#include "tests/robustness/program_run.h"
#include "tests/robustness/record_fixtures.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Opens the FIFO's writing end once the program has opened its reading
// end; -1 when that does not happen within ten seconds.
int OpenWriterWhenRead(const fs::path& fifo) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

struct StopCase {
  const char* name;
  const char* program;
  int signal;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopSignalTest : public ::testing::TestWithParam<StopCase> {};

// The script is a FIFO whose writer stays silent: the program waits for its
// text, blocked in the kernel, until the signal comes.
TEST_P(StopSignalTest, EndsAProgramBlockedInAWait) {
  const StopCase& c = GetParam();
  const robustness::ScratchDirectory directory;
  const fs::path fifo = directory.Path("script.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  int writer = -1;
  Clock::time_point signalled{};
  robustness::HeadlessRun run;
  run.program = c.program;
  run.directory = directory.Root();
  run.scriptFile = fifo;
  run.timeoutSeconds = 30;
  run.whileRunning = [&](pid_t child) {
    writer = OpenWriterWhenRead(fifo);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(child, c.signal);
    signalled = Clock::now();
  };
  const robustness::HeadlessResult result = robustness::RunHeadless(run);
  const Clock::duration afterSignal = Clock::now() - signalled;
  if (writer >= 0) close(writer);
  ASSERT_GE(writer, 0) << "the program never opened its script";
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_LT(afterSignal, std::chrono::seconds(3)) << "the program did not end promptly";
}

INSTANTIATE_TEST_SUITE_P(Programs, StopSignalTest,
                         ::testing::Values(StopCase{"EditorTerm", QRB_EDITQRB_PATH, SIGTERM},
                                           StopCase{"EditorInt", QRB_EDITQRB_PATH, SIGINT},
                                           StopCase{"EditorHup", QRB_EDITQRB_PATH, SIGHUP},
                                           StopCase{"EditorQuit", QRB_EDITQRB_PATH, SIGQUIT},
                                           StopCase{"ViewerTerm", QRB_KABOOMER_PATH, SIGTERM},
                                           StopCase{"ViewerInt", QRB_KABOOMER_PATH, SIGINT},
                                           StopCase{"ViewerHup", QRB_KABOOMER_PATH, SIGHUP},
                                           StopCase{"ViewerQuit", QRB_KABOOMER_PATH, SIGQUIT}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

// Started under nohup, a program keeps running when its terminal hangs
// up; a later SIGTERM still ends it.
TEST(HangUp, IgnoredAtTheStartStaysIgnored) {
  const robustness::ScratchDirectory directory;
  const fs::path fifo = directory.Path("script.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  int writer = -1;
  bool aliveAfterHangUp = false;
  robustness::HeadlessRun run;
  run.program = QRB_EDITQRB_PATH;
  run.directory = directory.Root();
  run.scriptFile = fifo;
  run.hangUpIgnored = true;
  run.timeoutSeconds = 30;
  run.whileRunning = [&](pid_t child) {
    writer = OpenWriterWhenRead(fifo);
    kill(child, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    aliveAfterHangUp = waitpid(child, &status, WNOHANG) == 0;
    kill(child, SIGTERM);
  };
  const robustness::HeadlessResult result = robustness::RunHeadless(run);
  if (writer >= 0) close(writer);
  EXPECT_TRUE(aliveAfterHangUp);
  EXPECT_EQ(result.exitCode, 0);
}

// A script that a FIFO's writer gives after the program started is played
// whole: Kaboomer shows picture 3 and ends on the key.
TEST(ScriptFromAFifo, IsReadOnceFromAWriterThatComesLater) {
  const robustness::ScratchDirectory directory;
  robustness::WriteBytes(directory.Path("Resource.QRB"), robustness::NoisySampleFile());
  const fs::path fifo = directory.Path("script.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  robustness::HeadlessRun run;
  run.program = QRB_KABOOMER_PATH;
  run.arguments = {".", "3"};
  run.directory = directory.Root();
  run.scriptFile = fifo;
  run.timeoutSeconds = 120;
  run.whileRunning = [&](pid_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int writer = OpenWriterWhenRead(fifo);
    ASSERT_GE(writer, 0);
    const std::string script = "wait 2000\nkey Space\n";
    EXPECT_EQ(write(writer, script.data(), script.size()), static_cast<ssize_t>(script.size()));
    close(writer);
  };
  const robustness::HeadlessResult result = robustness::RunHeadless(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(result.lastFrame.has_value()) << "the show did not run";
}

struct LimitCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  const char* command;  // dump or shot
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class FileSizeLimitTest : public ::testing::TestWithParam<LimitCase> {};

// A limit of 1,000 bytes lets no dump (64,768 bytes) and no shot through.
// Each failed write says so; the program goes on to its end as the script
// has it, and the resource file is untouched.
TEST_P(FileSizeLimitTest, FailedPictureWritesDoNotStopTheProgram) {
  const LimitCase& c = GetParam();
  const robustness::ScratchDirectory directory;
  const std::vector<uint8_t> records = robustness::NoisySampleFile();
  robustness::WriteBytes(directory.Path("Resource.qrb"), records);
  const std::string output = directory.Path("out").string();
  robustness::HeadlessRun run;
  run.program = c.program;
  run.arguments = c.arguments;
  run.directory = directory.Root();
  run.script = "wait 100\n" + std::string(c.command) + " " + output +
               "\nwait 2000\nkey Q\nwait 10\nkey Q\n";
  run.fileSizeLimit = 1000;
  run.timeoutSeconds = 120;
  const robustness::HeadlessResult result = robustness::RunHeadless(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.errors.find("QRB_INPUT: line 2: cannot write '" + output + "'\n"),
            std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find("QRB_DUMP: cannot write '"), std::string::npos) << result.errors;
  EXPECT_TRUE(robustness::ReadBytes(directory.Path("Resource.qrb")) == records);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FileSizeLimitTest,
    ::testing::Values(LimitCase{"EditorDump", QRB_EDITQRB_PATH, {"."}, "dump"},
                      LimitCase{"EditorShot", QRB_EDITQRB_PATH, {"."}, "shot"},
                      LimitCase{"ViewerDump", QRB_KABOOMER_PATH, {".", "3"}, "dump"},
                      LimitCase{"ViewerShot", QRB_KABOOMER_PATH, {".", "3"}, "shot"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

}  // namespace
