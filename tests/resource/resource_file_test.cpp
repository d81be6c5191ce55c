/*
 * Checks reading and writing fixed-size image records by number in a file on disk. Each test using
 * the fixture gets its own scratch directory, and most write known bytes there, open them and
 * compare what comes back in the buffer or on disk. Reads and writes report failure through the
 * file's TakeError, so tests look there after the calls. Where the result on disk matters, the
 * file is closed before it is read again by its path.
 */
#include "resource/resource_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "tests/resource/resource_test_support.h"

namespace {

using resource::ImageRecord;
using resource::kImageRecordSize;
using resource_test::ResourceFileBytes;
using resource_test::ReadBytes;
using resource_test::WriteBytes;

class ResourceFileTest : public ::testing::Test {
 protected:
  std::filesystem::path FilePath() const { return scratch_.Path("Resource.qrb"); }

  // Writes the bytes as the file and opens it.
  void OpenWith(const std::vector<uint8_t>& bytes,
                platform::FileAccess access = platform::FileAccess::ReadWrite) {
    WriteBytes(FilePath(), bytes);
    ASSERT_TRUE(resource::OpenResourceFile(file_, resource_test::NameOf(FilePath()), access));
  }

  // The seed alone decides the bytes, so a test can call this again with the same seed to get the
  // record it wrote, and different seeds tell records apart.
  ImageRecord Pattern(uint8_t seed) const {
    std::mt19937 random(seed);
    return resource_test::RandomRecord(random);
  }

  // Declared before the file, so it is destroyed after it: the file object goes first, then the
  // directory it lives in.
  resource_test::ScratchDirectory scratch_;
  resource::ResourceFile file_;
};

TEST_F(ResourceFileTest, OpeningAMissingFileFailsAndCreatesNothing) {
  EXPECT_FALSE(resource::OpenResourceFile(file_, resource_test::NameOf(FilePath())));
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(ResourceFileTest, ReadsRecordNAtItsOffset) {
  const std::vector<ImageRecord> records = {Pattern(1), Pattern(2), Pattern(3)};
  OpenWith(ResourceFileBytes(records));
  // Out of order, so a read that merely went on from where the last one ended would fail.
  for (uint16_t n : {2, 0, 1}) {
    ImageRecord record;
    resource::ReadImageRecord(file_, record, n);
    EXPECT_EQ(record.bytes, records[n].bytes) << "record " << n;
  }
  EXPECT_EQ(file_.TakeError(), 0);
}

TEST_F(ResourceFileTest, RecordZeroOfAnEmptyFileReadsAsZeros) {
  OpenWith({});
  ImageRecord record;
  resource::ReadImageRecord(file_, record, 0);
  EXPECT_EQ(record.bytes, ImageRecord{}.bytes);
  EXPECT_EQ(record.pictureType(), 0);
}

TEST_F(ResourceFileTest, ARecordWhollyBeyondTheEndLeavesTheBufferAsItWas) {
  OpenWith(ResourceFileBytes({Pattern(1)}));
  // Filled with random bytes first, so a buffer left alone can be told from one that was zeroed.
  // Record 1 is the nearest case: it would start exactly at the end of this one-record file.
  ImageRecord record = Pattern(9);
  const ImageRecord before = record;
  for (uint16_t n : {1, 3, 150}) {
    resource::ReadImageRecord(file_, record, n);
    EXPECT_EQ(record.bytes, before.bytes) << "record " << n;
  }
  EXPECT_EQ(file_.TakeError(), platform::kErrorDiskRead);
}

TEST_F(ResourceFileTest, ARecordCutShortReplacesOnlyTheStartOfTheBuffer) {
  const ImageRecord first = Pattern(1);
  const ImageRecord second = Pattern(2);
  std::vector<uint8_t> bytes = ResourceFileBytes({first});
  bytes.insert(bytes.end(), second.bytes.begin(), second.bytes.begin() + 100);
  OpenWith(bytes);
  // Of record 1 the file holds only 100 bytes. Those must replace the buffer's first 100, and the
  // rest must keep pattern 9.
  ImageRecord record = Pattern(9);
  ImageRecord expected = record;
  std::copy_n(second.bytes.begin(), 100, expected.bytes.begin());
  resource::ReadImageRecord(file_, record, 1);
  EXPECT_EQ(record.bytes, expected.bytes);
}

TEST_F(ResourceFileTest, WritingBeyondTheEndExtendsTheFileToNPlusOneRecords) {
  const ImageRecord first = Pattern(1);
  OpenWith(ResourceFileBytes({first}));
  const ImageRecord written = Pattern(4);
  resource::WriteImageRecord(file_, written, 3);
  file_.Close();
  const std::vector<uint8_t> bytes = ReadBytes(FilePath());
  // Record 3 is the fourth, so one record grows to four. Records 1 and 2 are the gap between, and
  // only the length covers them.
  ASSERT_EQ(bytes.size(), 4u * kImageRecordSize);
  EXPECT_TRUE(std::equal(first.bytes.begin(), first.bytes.end(), bytes.begin()));
  EXPECT_TRUE(std::equal(written.bytes.begin(), written.bytes.end(),
                         bytes.begin() + 3 * kImageRecordSize));
}

// With records of 5537 bytes, record 150 starts at 830,550, far past what a 16-bit offset can
// hold. The file size at the end shows that the offset did not wrap on both the write and the
// read.
TEST_F(ResourceFileTest, RecordsPastSixtyFourKilobytesKeepTheirOffsets) {
  OpenWith({});
  const ImageRecord written = Pattern(5);
  resource::WriteImageRecord(file_, written, 150);
  ImageRecord back;
  resource::ReadImageRecord(file_, back, 150);
  EXPECT_EQ(back.bytes, written.bytes);
  file_.Close();
  EXPECT_EQ(std::filesystem::file_size(FilePath()), 151u * kImageRecordSize);
}

TEST_F(ResourceFileTest, WritingReplacesOnlyItsRecord) {
  const std::vector<ImageRecord> records = {Pattern(1), Pattern(2), Pattern(3)};
  OpenWith(ResourceFileBytes(records));
  // The middle record is replaced, so a write that is misplaced or too long would show in a
  // neighbour.
  const ImageRecord replacement = Pattern(7);
  resource::WriteImageRecord(file_, replacement, 1);
  file_.Close();
  EXPECT_EQ(ReadBytes(FilePath()), ResourceFileBytes({records[0], replacement, records[2]}));
}

TEST_F(ResourceFileTest, AReadOnlyFileReadsButRefusesWrites) {
  const std::vector<uint8_t> bytes = ResourceFileBytes({Pattern(1)});
  OpenWith(bytes, platform::FileAccess::ReadOnly);
  ImageRecord record;
  resource::ReadImageRecord(file_, record, 0);
  EXPECT_EQ(record.bytes, Pattern(1).bytes);
  resource::WriteImageRecord(file_, Pattern(2), 0);
  // The refused write is seen only here, and the bytes on disk must also be unchanged.
  EXPECT_EQ(file_.TakeError(), platform::kErrorAccessDenied);
  file_.Close();
  EXPECT_EQ(ReadBytes(FilePath()), bytes);
}

}  // namespace
