// Writes that fail under a record file: the failure is reported, and the
// file holds afterwards every byte it held before.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/record_file.h"
#include "tests/robustness/program_run.h"
#include "tests/support/lock_waiter.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;
using platform::FileAccess;
using platform::RecordFile;

constexpr uint16_t kRecordSize = 100;

std::array<uint8_t, kRecordSize> Record(uint8_t fill) {
  std::array<uint8_t, kRecordSize> record;
  record.fill(fill);
  return record;
}

class RecordFileFaultsTest : public ::testing::Test {
 protected:
  fs::path FilePath() const { return directory_.Path("records.dat"); }
  void WriteRecords(size_t count) {
    robustness::WriteBytes(FilePath(), std::vector<uint8_t>(count * kRecordSize, 7));
  }
  robustness::ScratchDirectory directory_;
};

// A write that the file size limit cuts short beyond the end of the file
// fails with 101 and takes back the part it wrote. Without the signal
// ignored, the limit would have ended this process.
TEST_F(RecordFileFaultsTest, CutShortWriteBeyondTheEndLeavesWholeRecords) {
  WriteRecords(3);
  RecordFile file;
  ASSERT_TRUE(file.Open(FilePath().string(), kRecordSize, FileAccess::ReadWrite));

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 3 * kRecordSize + 40;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto record = Record(9);
  file.Seek(3);
  file.Write(record.data());
  const uint16_t cutShort = file.TakeError();
  file.Seek(1);
  file.Write(record.data());
  const uint16_t inside = file.TakeError();
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(cutShort, platform::kErrorDiskWrite);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(fs::file_size(FilePath()), 3u * kRecordSize);
  EXPECT_EQ(file.WholeRecords(), 3u);
}

// Bytes that differ from place to place, so that a byte put back in the
// wrong place or not at all shows.
std::vector<uint8_t> Pattern(size_t count, uint8_t seed) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251 + seed);
  return bytes;
}

// A write that the limit cuts short inside the file leaves no torn record:
// the bytes it reached go back. One wholly beyond the limit writes nothing.
TEST_F(RecordFileFaultsTest, CutShortWriteInsideTheFileLeavesEveryByte) {
  const std::vector<uint8_t> original = Pattern(5 * kRecordSize, 1);
  robustness::WriteBytes(FilePath(), original);
  RecordFile file;
  ASSERT_TRUE(file.Open(FilePath().string(), kRecordSize, FileAccess::ReadWrite));

  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 2 * kRecordSize + 40;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto record = Record(9);
  uint16_t errors[2] = {};
  for (int i = 0; i < 2; ++i) {
    file.Seek(i == 0 ? 2 : 4);
    file.Write(record.data());
    errors[i] = file.TakeError();
  }
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(errors[0], platform::kErrorDiskWrite);
  EXPECT_EQ(errors[1], platform::kErrorDiskWrite);
  EXPECT_TRUE(robustness::ReadBytes(FilePath()) == original) << "the file changed";
}

// Runs the check in a child process with a small file system of its own
// mounted at the directory, so that the disk is full for real. Skips where
// no mount namespace can be made.
// Writes the whole text to a file of /proc; false when that fails.
bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

// A mount namespace of its own: directly where the process may mount, else
// inside a user namespace of its own, in which it is root as itself.
bool OwnMountNamespace() {
  if (unshare(CLONE_NEWNS) == 0) return true;
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
         WriteProcFile("/proc/self/setgroups", "deny") &&
         WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

void WithSmallFileSystem(const fs::path& directory, bool (*check)(const fs::path&)) {
  const pid_t child = fork();
  if (child == 0) {
    if (!OwnMountNamespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("qrb-test", directory.c_str(), "tmpfs", 0, "size=128k") != 0) {
      _exit(77);
    }
    _exit(check(directory) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no file system of the test's own can be mounted";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's lines above";
}

constexpr uint16_t kPictureRecord = 5537;

// Ten records of 5,537 bytes with record 5 a hole, on a full disk. Saving
// record 5 can fill only the part of it that shares a block with record 4;
// those bytes go back, and the rest of the hole stays one. Saving record
// 10 finds no room at all.
bool FullDiskKeepsEveryByte(const fs::path& directory) {
  const fs::path path = directory / "records.dat";
  const std::vector<uint8_t> records = Pattern(10 * kPictureRecord, 3);
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool written = fd >= 0 && ftruncate(fd, static_cast<off_t>(records.size())) == 0;
    for (size_t n = 0; n < 10 && written; ++n) {
      if (n == 5) continue;
      const off_t at = static_cast<off_t>(n * kPictureRecord);
      written = pwrite(fd, records.data() + at, kPictureRecord, at) == kPictureRecord;
    }
    if (fd >= 0) close(fd);
    if (!written) return false;
  }
  const int filler = open((directory / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
  const std::vector<uint8_t> block(4096, 1);
  while (write(filler, block.data(), block.size()) > 0) {
  }
  close(filler);
  const std::vector<uint8_t> before = robustness::ReadBytes(path);

  RecordFile file;
  if (!file.Open(path.string(), kPictureRecord, FileAccess::ReadWrite)) return false;
  const std::vector<uint8_t> record(kPictureRecord, 0xAB);
  bool failed = true;
  for (uint32_t n : {5u, 10u}) {
    file.Seek(n);
    file.Write(record.data());
    const uint16_t error = file.TakeError();
    if (error != platform::kErrorDiskWrite) {
      std::fprintf(stderr, "record %u: error %u, not 101\n", n, error);
      failed = false;
    }
  }
  const std::vector<uint8_t> after = robustness::ReadBytes(path);
  if (after != before) {
    const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    std::fprintf(stderr, "the file changed, first at byte %td of %zu\n",
                 differ.first - before.begin(), after.size());
    return false;
  }
  return failed;
}

TEST_F(RecordFileFaultsTest, FullDiskWriteIntoAHoleLeavesEveryByte) {
  WithSmallFileSystem(directory_.Root(), FullDiskKeepsEveryByte);
}

// Writes to a file removed since the open would land under no name: the
// write is refused, and so is the flush.
TEST_F(RecordFileFaultsTest, WriteToAFileRemovedSinceTheOpenFails) {
  WriteRecords(2);
  RecordFile file;
  ASSERT_TRUE(file.Open(FilePath().string(), kRecordSize, FileAccess::ReadWrite));
  const auto record = Record(3);
  file.Seek(0);
  file.Write(record.data());
  file.Flush();
  EXPECT_EQ(file.TakeError(), 0);

  fs::remove(FilePath());
  file.Seek(1);
  file.Write(record.data());
  EXPECT_EQ(file.TakeError(), platform::kErrorDiskWrite);
  file.Flush();
  EXPECT_EQ(file.TakeError(), platform::kErrorDiskWrite);
}

// A new file moved over the name while another name (a hard-link backup)
// keeps the old one: the write would go into the file nobody opens any
// more, so it is refused and the old file keeps every byte.
TEST_F(RecordFileFaultsTest, WriteToAFileReplacedSinceTheOpenFails) {
  WriteRecords(2);
  RecordFile file;
  ASSERT_TRUE(file.Open(FilePath().string(), kRecordSize, FileAccess::ReadWrite));
  fs::create_hard_link(FilePath(), directory_.Path("backup.dat"));
  robustness::WriteBytes(directory_.Path("new.dat"), std::vector<uint8_t>(kRecordSize, 5));
  fs::rename(directory_.Path("new.dat"), FilePath());

  const auto record = Record(3);
  file.Seek(1);
  file.Write(record.data());
  EXPECT_EQ(file.TakeError(), platform::kErrorDiskWrite);
  file.Flush();
  EXPECT_EQ(file.TakeError(), platform::kErrorDiskWrite);
  EXPECT_TRUE(robustness::ReadBytes(directory_.Path("backup.dat")) ==
              std::vector<uint8_t>(2 * kRecordSize, 7));
  EXPECT_TRUE(robustness::ReadBytes(FilePath()) == std::vector<uint8_t>(kRecordSize, 5));
}

// The editor's save waits for the file's lock and takes the length under
// it: a failed save of picture 8 (the file size limit is inside it) puts
// back the length the file has then, keeping record 5, which another
// writer (the test) added to the three-record file while the save waited.
TEST_F(RecordFileFaultsTest, FailedSaveKeepsARecordAnotherWriterAdded) {
  constexpr size_t kPictureRecord = 5537;
  const fs::path file = directory_.Path("Resource.qrb");
  robustness::WriteBytes(file, std::vector<uint8_t>(3 * kPictureRecord, 0));
  const std::vector<uint8_t> other(kPictureRecord, 0x5a);
  test_support::HeldFileLock lock(file);
  robustness::HeadlessRun run;
  run.program = QRB_EDITQRB_PATH;
  run.arguments = {directory_.Root().string()};
  run.directory = directory_.Root();
  run.timeoutSeconds = 120;
  run.fileSizeLimit = 8 * kPictureRecord + 1000;
  run.script = "wait 3\n";
  for (int step = 0; step < 8; ++step) run.script += "key +\nwait 2\n";
  run.script += "key S\nwait 10\nkey Enter\nwait 5\nkey Q\n";
  run.whileRunning = [&](pid_t) {
    EXPECT_TRUE(lock.WaitForWaiter()) << "the save never waited for the lock";
    EXPECT_EQ(pwrite(lock.Descriptor(), other.data(), other.size(), 5 * kPictureRecord),
              static_cast<ssize_t>(kPictureRecord));
    lock.Release();
  };
  const robustness::HeadlessResult result = robustness::RunHeadless(run);
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  const std::vector<uint8_t> now = robustness::ReadBytes(file);
  ASSERT_EQ(now.size(), 6 * kPictureRecord);
  EXPECT_TRUE(std::equal(other.begin(), other.end(), now.begin() + 5 * kPictureRecord));
}

}  // namespace
