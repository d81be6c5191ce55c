// Outputs named in /dev, run as root: /dev/stdout and /dev/fd/1 are the
// caller's standard output, a FIFO there is written directly, and no output
// makes or renames a file in /dev. Each run is in a private mount namespace
// with a /dev of its own (a tmpfs), so the machine's /dev is never at risk.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/robustness/program_run.h"
#include "tests/robustness/record_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;

// The exit code the script gives when it may not make its own /dev.
constexpr int kNoPrivateDev = 77;

// The runs, in a namespace where /dev is a fresh tmpfs holding what a
// system has (null, and the links stdout and fd), a FIFO and a regular
// file. What /dev holds is
// listed before and after; a dump that never comes would hang head, which
// the test's bound then stops.
constexpr const char* kRuns = R"(set -u
mount -t tmpfs -o mode=755 qrb-dev /dev || exit 77
mknod -m 666 /dev/null c 1 3 || exit 77
ln -s /proc/self/fd /dev/fd
ln -s /proc/self/fd/1 /dev/stdout
mkfifo /dev/q.fifo
: > /dev/plain
ls -AiF /dev > dev-before.txt
export QRB_DISPLAY=headless QRB_RECOVERY=off QRB_INPUT="$PWD/script.txt"
QRB_DUMP="$PWD/reference.dump" "$PROGRAM" pr
QRB_DUMP=/dev/stdout "$PROGRAM" pr > file.dump
QRB_DUMP=/dev/fd/1 "$PROGRAM" pr > fd.dump
QRB_DUMP=/proc/self/fd/1 "$PROGRAM" pr > proc.dump
QRB_DUMP=/dev/stdout "$PROGRAM" pr | cat > pipe.dump
printf 'kept\n' > appended.dump
QRB_DUMP=/dev/stdout "$PROGRAM" pr >> appended.dump
exec 3<>/dev/q.fifo
head -c 64768 <&3 > fifo.dump &
QRB_DUMP=/dev/q.fifo "$PROGRAM" pr
wait $!
exec 3>&-
QRB_DUMP=/dev/new.dump "$PROGRAM" pr 2> new.txt; echo $? >> new.txt
QRB_DUMP=/dev/plain "$PROGRAM" pr 2> plain.txt; echo $? >> plain.txt
ls -AiF /dev > dev-after.txt
readlink /dev/stdout >> dev-after.txt || echo "stdout is no link" >> dev-after.txt
)";

std::string Text(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class DeviceOutputsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DeviceOutputsTest, GoWhereTheCallerSentThemAndLeaveDevAsItWas) {
  test_support::Launch probe;
  probe.arguments = {"unshare", "--mount", "--propagation", "private", "true"};
  if (test_support::ChildProcess(probe).Wait() != 0) {
    GTEST_SKIP() << "a private mount namespace is not permitted here (it needs root)";
  }
  const robustness::ScratchDirectory dir;
  fs::create_directory(dir.Path("pr"));
  robustness::WriteBytes(dir.Path("pr/Resource.qrb"), robustness::NoisySampleFile());
  std::ofstream(dir.Path("script.txt")) << "wait 30\nkey +\nwait 10\nkey Q\nwait 100\nkey Q\n";

  test_support::Launch launch;
  launch.arguments = {"unshare", "--mount", "--propagation", "private", "sh", "-c", kRuns};
  launch.environment = {{"PROGRAM", std::string(GetParam())}};
  launch.directory = dir.Root();
  launch.errors = dir.Path("errors.txt");
  test_support::ChildProcess runs(launch);
  const std::optional<int> code = runs.WaitForExit(std::chrono::minutes(5));
  ASSERT_TRUE(code.has_value()) << "the runs did not end";
  if (*code == kNoPrivateDev) GTEST_SKIP() << "no tmpfs with a null device may be mounted on /dev here";
  ASSERT_EQ(*code, 0) << Text(dir.Path("errors.txt"));
  EXPECT_EQ(Text(dir.Path("errors.txt")), "");

  const std::string reference = Text(dir.Path("reference.dump"));
  ASSERT_EQ(reference.size(), 64768u);
  for (const char* name : {"file.dump", "fd.dump", "proc.dump", "pipe.dump", "fifo.dump"}) {
    EXPECT_TRUE(Text(dir.Path(name)) == reference) << name;
  }
  EXPECT_TRUE(Text(dir.Path("appended.dump")) == "kept\n" + reference);
  EXPECT_EQ(Text(dir.Path("new.txt")),
            "QRB_DUMP: cannot write '/dev/new.dump': no file is made in /dev, the system's "
            "devices\n2\n");
  EXPECT_EQ(Text(dir.Path("plain.txt")),
            "QRB_DUMP: cannot write '/dev/plain': no file is made in /dev, the system's "
            "devices\n2\n");
  EXPECT_EQ(Text(dir.Path("dev-after.txt")),
            Text(dir.Path("dev-before.txt")) + "/proc/self/fd/1\n");
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, DeviceOutputsTest,
                         ::testing::Values(QRB_EDITQRB_PATH, QRB_KABOOMER_PATH),
                         [](const auto& info) {
                           return std::string(info.index == 0 ? "EditQRB" : "Kaboomer");
                         });

}  // namespace
