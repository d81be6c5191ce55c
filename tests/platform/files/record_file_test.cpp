/*
 * Checks a file of fixed-size records that is read and written by record number and that keeps a
 * failure until the caller takes it. Most tests start from the ten-byte file of the fixture, open
 * it, seek, transfer a record and then ask TakeError what went wrong. Taking the error clears it,
 * so the order of operations and checks matters: each check speaks for everything done since the
 * one before. Where contents matter after writing, the file is closed first and its bytes are read
 * back separately.
 */
#include "platform/files/record_file.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using platform_test::ReadBytes;
using platform_test::ScratchDirectory;
using platform_test::WriteBytes;

// Ten bytes do not divide by four: records 0 and 1 are whole, and record 2 has only bytes 8 and 9.
constexpr uint16_t kRecord = 4;

// Takes ints so that values such as 0xA1 can be listed without casts; the cast keeps the low eight
// bits, so a value above 255 would wrap.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

class RecordFileTest : public ::testing::Test {
 protected:
  // A file of two and a half records: 1 2 3 4 | 5 6 7 8 | 9 10.
  std::string MakeFile(const std::string& name = "Records.dat") {
    const std::string path = scratch_.Path(name);
    WriteBytes(path, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    return path;
  }
  // GoogleTest builds the fixture anew for each test, so no test sees the files of another.
  ScratchDirectory scratch_;
};

TEST_F(RecordFileTest, ReadsWholeRecordsAtAPosition) {
  RecordFile file;
  ASSERT_TRUE(file.Open(MakeFile(), kRecord, FileAccess::ReadWrite));
  // 10 / 4 rounded down: the half record at the end is not counted.
  EXPECT_EQ(file.WholeRecords(), 2u);
  std::array<uint8_t, kRecord> buffer{};
  // Positions count records, not bytes: 1 is byte 4.
  file.Seek(1);
  file.Read(buffer.data());
  EXPECT_EQ(file.TakeError(), 0);
  EXPECT_EQ(buffer, (std::array<uint8_t, kRecord>{5, 6, 7, 8}));
  file.Seek(0);
  file.Read(buffer.data());
  EXPECT_EQ(buffer, (std::array<uint8_t, kRecord>{1, 2, 3, 4}));
  file.Read(buffer.data());  // the next record follows on
  EXPECT_EQ(buffer, (std::array<uint8_t, kRecord>{5, 6, 7, 8}));
  EXPECT_EQ(file.TakeError(), 0);
}

TEST_F(RecordFileTest, ShortReadCopiesWhatThereIsAndLeavesError100) {
  RecordFile file;
  ASSERT_TRUE(file.Open(MakeFile(), kRecord, FileAccess::ReadOnly));
  // The fill shows what the read touched: 9 and 10 replace the first two bytes, and the last two
  // stay 0xEE.
  std::array<uint8_t, kRecord> buffer{0xEE, 0xEE, 0xEE, 0xEE};
  file.Seek(2);
  file.Read(buffer.data());
  EXPECT_EQ(buffer, (std::array<uint8_t, kRecord>{9, 10, 0xEE, 0xEE}));
  EXPECT_EQ(file.TakeError(), kErrorDiskRead);
  EXPECT_EQ(file.TakeError(), 0) << "taking clears it";
}

TEST_F(RecordFileTest, ReadWhollyBeyondTheEndTransfersNothing) {
  RecordFile file;
  ASSERT_TRUE(file.Open(MakeFile(), kRecord, FileAccess::ReadOnly));
  std::array<uint8_t, kRecord> buffer{7, 7, 7, 7};
  // Record 150 would start at byte 600 of a ten-byte file.
  file.Seek(150);
  EXPECT_EQ(file.TakeError(), 0) << "positioning beyond the end is no error";
  file.Read(buffer.data());
  EXPECT_EQ(buffer, (std::array<uint8_t, kRecord>{7, 7, 7, 7}));
  EXPECT_EQ(file.TakeError(), kErrorDiskRead);
}

TEST_F(RecordFileTest, PendingErrorSurvivesTheNextSeek) {
  RecordFile file;
  ASSERT_TRUE(file.Open(MakeFile(), kRecord, FileAccess::ReadOnly));
  std::array<uint8_t, kRecord> buffer{};
  file.Seek(9);
  file.Read(buffer.data());
  // Neither this seek nor the read of a record that exists clears the error left by record 9, so a
  // caller may check once after several steps.
  file.Seek(0);
  file.Read(buffer.data());
  EXPECT_EQ(file.TakeError(), kErrorDiskRead);
}

// Of several failures before the check, the first is the one it reports:
// the refused write, not the read or the closed file that followed.
TEST_F(RecordFileTest, FirstErrorIsTheOneReported) {
  RecordFile file;
  ASSERT_TRUE(file.Open(MakeFile(), kRecord, FileAccess::ReadOnly));
  std::array<uint8_t, kRecord> buffer{};
  file.Write(buffer.data());
  file.Seek(9);
  file.Read(buffer.data());
  file.Close();
  file.Seek(0);
  EXPECT_EQ(file.TakeError(), kErrorAccessDenied);
  // The later failures were dropped, not queued behind the first, so a single take leaves nothing
  // pending.
  EXPECT_EQ(file.TakeError(), 0);
}

TEST_F(RecordFileTest, WriteBeyondTheEndExtendsTheFile) {
  const std::string path = MakeFile();
  RecordFile file;
  ASSERT_TRUE(file.Open(path, kRecord, FileAccess::ReadWrite));
  const std::array<uint8_t, kRecord> record{0xA1, 0xA2, 0xA3, 0xA4};
  file.Seek(1);
  file.Write(record.data());
  // Record 4 starts at byte 16, six bytes past the old end at 10. Writing it makes the file 20
  // bytes long, which is five whole records.
  file.Seek(4);
  file.Write(record.data());
  file.Flush();
  // Taken after the flush, so a failure in either write or in the flush would show here.
  EXPECT_EQ(file.TakeError(), 0);
  EXPECT_EQ(file.WholeRecords(), 5u);
  file.Close();
  const std::vector<uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),
            Bytes({1, 2, 3, 4, 0xA1, 0xA2, 0xA3, 0xA4, 9, 10}));
  // Bytes 10 to 15, the gap between the old end and the new record, are not compared.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.end()), Bytes({0xA1, 0xA2, 0xA3, 0xA4}));
}

TEST_F(RecordFileTest, ReadOnlyOpenRefusesWritesWithError5) {
  const std::string path = MakeFile();
  RecordFile file;
  ASSERT_TRUE(file.Open(path, kRecord, FileAccess::ReadOnly));
  const std::array<uint8_t, kRecord> record{0xFF, 0xFF, 0xFF, 0xFF};
  file.Seek(0);
  file.Write(record.data());
  EXPECT_EQ(file.TakeError(), kErrorAccessDenied);
  file.Close();
  EXPECT_EQ(ReadBytes(path), Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(RecordFileTest, OpenNeverCreates) {
  RecordFile file;
  EXPECT_FALSE(file.Open(scratch_.Path("Nothing.qrb"), kRecord, FileAccess::ReadWrite));
  EXPECT_EQ(file.TakeError(), kErrorFileNotFound);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Open(scratch_.Path("NoDir/Nothing.qrb"), kRecord, FileAccess::ReadOnly));
  // A missing folder is told apart from a missing file, which gave kErrorFileNotFound above.
  EXPECT_EQ(file.TakeError(), kErrorPathNotFound);
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.Root()));
}

TEST_F(RecordFileTest, DirectoryIsNotAFile) {
  std::filesystem::create_directory(scratch_.Path("Folder"));
  // POSIX lets a directory be opened for reading but not for writing, so the read-only case cannot
  // count on the system's open to fail.
  for (FileAccess access : {FileAccess::ReadWrite, FileAccess::ReadOnly}) {
    RecordFile file;
    EXPECT_FALSE(file.Open(scratch_.Path("Folder"), kRecord, access));
    EXPECT_EQ(file.TakeError(), kErrorAccessDenied);
    EXPECT_FALSE(file.IsOpen());
  }
}

TEST_F(RecordFileTest, OpensByTheNameAProgramBuilds) {
  MakeFile("RESOURCE.QRB");
  RecordFile file;
  // The name differs from the file's in two ways: a backslash separates the folder, and the
  // letters are in another case. A plain open on a case-sensitive file system would not find it.
  ASSERT_TRUE(file.Open(scratch_.Root().string() + "\\Resource.qrb", kRecord, FileAccess::ReadOnly));
  std::array<uint8_t, kRecord> buffer{};
  // No seek comes first: a newly opened file stands at record 0.
  file.Read(buffer.data());
  EXPECT_EQ(buffer, (std::array<uint8_t, kRecord>{1, 2, 3, 4}));
}

TEST_F(RecordFileTest, OperationsOnAClosedFileLeaveError103) {
  RecordFile file;
  std::array<uint8_t, kRecord> buffer{3, 3, 3, 3};
  file.Seek(0);
  // Each call is followed by its own take; otherwise the first error would stay pending and hide
  // whether the later calls fail too.
  EXPECT_EQ(file.TakeError(), kErrorFileNotOpen);
  file.Read(buffer.data());
  EXPECT_EQ(file.TakeError(), kErrorFileNotOpen);
  EXPECT_EQ(buffer, (std::array<uint8_t, kRecord>{3, 3, 3, 3}));
  file.Write(buffer.data());
  EXPECT_EQ(file.TakeError(), kErrorFileNotOpen);
  // Closing a file that was never opened is an error as well, not a silent no-op.
  file.Close();
  EXPECT_EQ(file.TakeError(), kErrorFileNotOpen);
}

// A FIFO, a device or a socket under the name holds no records: the open
// refuses it as missing, and at once, where a FIFO's plain open would wait
// for a writer.
TEST_F(RecordFileTest, OnlyARegularFileOpens) {
  const std::string fifo = scratch_.Path("Fifo.qrb");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string socketPath = scratch_.Path("Socket.qrb");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // One byte less than the array is copied into a zeroed address, so the path stays terminated. A
  // longer path would be cut, and the socket would then be bound under another name than the one
  // opened below.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  for (const std::string& path : {fifo, std::string("/dev/full"), std::string("/dev/null"), socketPath}) {
    for (FileAccess access : {FileAccess::ReadWrite, FileAccess::ReadOnly}) {
      // A new object for each try, so no error carries over from the one before.
      RecordFile file;
      EXPECT_FALSE(file.Open(path, kRecord, access)) << path;
      EXPECT_EQ(file.TakeError(), kErrorFileNotFound) << path;
      EXPECT_FALSE(file.IsOpen());
    }
  }
  ::close(listener);
}

}  // namespace
