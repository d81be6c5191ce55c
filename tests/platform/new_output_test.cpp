// Outputs made anew: a new file beside the target renamed into place, a
// FIFO written directly, and a second look before the rename.
#include "platform/files/new_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/protected_files.h"
#include "platform_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::detail::NewOutput;
using platform::detail::OpenNewOutput;
using platform::detail::PlaceNewOutput;
using platform_test::ReadWholeFile;
using platform_test::ScratchDirectory;
using platform_test::WriteWholeFile;

size_t Entries(const fs::path& folder) {
  const auto entries = fs::directory_iterator(folder);
  return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

// The name gets the new bytes only when they are placed; the old file's
// other name keeps the old ones.
TEST(NewOutput, AFileIsReplacedOnlyWhenPlaced) {
  const ScratchDirectory directory;
  const fs::path target = directory.Root() / "out.dump";
  WriteWholeFile((directory.Root() / "kept.dump").string(), {1, 2, 3});
  fs::create_hard_link(directory.Root() / "kept.dump", target);
  NewOutput output;
  ASSERT_FALSE(OpenNewOutput(target.string(), output));
  ASSERT_FALSE(output.temporary.Path().empty());
  ASSERT_EQ(::write(output.descriptor, "new", 3), 3);
  ::close(output.descriptor);
  EXPECT_EQ(ReadWholeFile(target.string()), std::vector<uint8_t>({1, 2, 3}));
  EXPECT_FALSE(PlaceNewOutput(output));
  EXPECT_EQ(ReadWholeFile(target.string()), std::vector<uint8_t>({'n', 'e', 'w'}));
  EXPECT_EQ(ReadWholeFile((directory.Root() / "kept.dump").string()), std::vector<uint8_t>({1, 2, 3}));
  EXPECT_EQ(Entries(directory.Root()), 2u);
}

// The resource file put under the name while the output was written (a
// hard link made meanwhile) is refused at the second look and keeps its
// bytes; the new file goes.
TEST(NewOutput, TheSecondLookRefusesAProtectedFile) {
  const ScratchDirectory directory;
  const fs::path resource = directory.Root() / "Resource.qrb";
  const fs::path target = directory.Root() / "out.dump";
  WriteWholeFile(resource.string(), {7, 7});
  const int open = ::open(resource.c_str(), O_RDONLY | O_CLOEXEC);
  platform::ProtectOpenFile(open);
  NewOutput output;
  ASSERT_FALSE(OpenNewOutput(target.string(), output));
  ::close(output.descriptor);
  fs::create_hard_link(resource, target);
  const auto why = PlaceNewOutput(output);
  platform::ResetMachine();
  ::close(open);
  EXPECT_EQ(why.value_or(""), "it is the resource file being worked on");
  EXPECT_EQ(ReadWholeFile(resource.string()), std::vector<uint8_t>({7, 7}));
  EXPECT_EQ(Entries(directory.Root()), 2u);
}

// A FIFO holds no file to replace: it is written directly, and one without
// a reader fails at once.
TEST(NewOutput, AFifoIsWrittenDirectly) {
  const ScratchDirectory directory;
  const fs::path fifo = directory.Root() / "out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  NewOutput output;
  EXPECT_EQ(OpenNewOutput(fifo.string(), output).value_or(""), "No such device or address");
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_FALSE(OpenNewOutput(fifo.string(), output));
  EXPECT_TRUE(output.temporary.Path().empty());
  ASSERT_EQ(::write(output.descriptor, "ab", 2), 2);
  ::close(output.descriptor);
  EXPECT_FALSE(PlaceNewOutput(output));
  char got[2] = {};
  EXPECT_EQ(::read(reader, got, 2), 2);
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Entries(directory.Root()), 1u);
}

}  // namespace
