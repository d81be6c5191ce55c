// Two writers of one resource file at once: qrb waits for the file's lock
// and takes the file's length under it, so a record another writer added
// meanwhile is neither zeroed by a write beyond the end nor cut off again
// when a failed write is undone. The test itself is the other writer.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/qrb/import_test_support.h"
#include "tests/support/lock_waiter.h"

namespace {

using qrb_test::Bytes;
using qrb_test::kRecordSize;
using qrb_test::RunTool;

TEST(QrbConcurrentWriters, ImportTakesTheLengthUnderTheLock) {
  // The other writer adds record 10 of a three-record file while qrb waits
  // to write record 20; under a limit inside record 20 qrb's write fails.
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "a failed import" : "an import");
    qrb_test::ImportFixture file;
    const std::string png = qrb_test::WriteIndexed(file.dir, "in.png", qrb_test::TestIndices(),
                                                   qrb_test::ExportPalette({}));
    const Bytes other(kRecordSize, 0x5a);
    qrb_test::ToolRun run;
    {
      test_support::HeldFileLock lock(file.path);
      std::thread importer([&] {
        run = RunTool({"import", file.path, "20", png}, failing ? 20 * kRecordSize + 1000 : 0);
      });
      const bool waited = lock.WaitForWaiter();
      EXPECT_TRUE(waited) << "qrb never waited for the lock";
      EXPECT_EQ(pwrite(lock.Descriptor(), other.data(), other.size(), 10 * kRecordSize),
                static_cast<ssize_t>(kRecordSize));
      lock.Release();
      importer.join();
    }
    const Bytes now = file.now();
    ASSERT_GE(now.size(), 11 * kRecordSize);
    EXPECT_TRUE(std::equal(other.begin(), other.end(), now.begin() + 10 * kRecordSize))
        << "the other writer's record was lost";
    if (failing) {
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find("(the file is as it was)"), std::string::npos) << run.err;
      EXPECT_EQ(now.size(), 11 * kRecordSize);
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(now.size(), 21 * kRecordSize);
      qrb_test::ExpectPlanesHold(now, 20, qrb_test::TestIndices());
    }
  }
}

}  // namespace
