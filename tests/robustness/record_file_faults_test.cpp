// Writes that fail under a record file: the failure is reported, and what
// the file holds afterwards is still whole records.
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/record_file.h"
#include "tests/robustness/program_run.h"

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

TEST_F(RecordFileFaultsTest, WriteToAFullDeviceFailsWithTheDiskWriteError) {
  fs::create_symlink("/dev/full", FilePath());
  RecordFile file;
  ASSERT_TRUE(file.Open(FilePath().string(), kRecordSize, FileAccess::ReadWrite));
  const auto record = Record(1);
  file.Seek(0);
  file.Write(record.data());
  EXPECT_EQ(file.TakeError(), platform::kErrorDiskWrite);
  file.Flush();
  EXPECT_EQ(file.TakeError(), 0) << "a device that cannot be flushed is no failure";
}

// Writes to a file removed since the open land under no name; the flush
// says so.
TEST_F(RecordFileFaultsTest, FlushOfAFileRemovedSinceTheOpenFails) {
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
  EXPECT_EQ(file.TakeError(), 0);
  file.Flush();
  EXPECT_EQ(file.TakeError(), platform::kErrorDiskWrite);
}

}  // namespace
