// Outputs made anew: a new file beside the target renamed into place, a
// FIFO written directly, and a second look before the rename.
#include "platform/files/new_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/protected_files.h"
#include "tests/platform/platform_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::detail::NewOutput;
using platform::detail::OpenNewOutput;
using platform::detail::PlaceNewOutput;
using platform_test::ReadBytes;
using platform_test::ScratchDirectory;
using platform_test::WriteBytes;

size_t Entries(const fs::path& folder) {
  const auto entries = fs::directory_iterator(folder);
  return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

// The name gets the new bytes only when they are placed; the old file's
// other name keeps the old ones.
TEST(NewOutput, AFileIsReplacedOnlyWhenPlaced) {
  const ScratchDirectory directory;
  const fs::path target = directory.Root() / "out.dump";
  WriteBytes((directory.Root() / "kept.dump").string(), {1, 2, 3});
  fs::create_hard_link(directory.Root() / "kept.dump", target);
  NewOutput output;
  ASSERT_FALSE(OpenNewOutput(target.string(), output));
  ASSERT_FALSE(output.temporary.Path().empty());
  ASSERT_EQ(::write(output.descriptor, "new", 3), 3);
  ::close(output.descriptor);
  EXPECT_EQ(ReadBytes(target.string()), std::vector<uint8_t>({1, 2, 3}));
  EXPECT_FALSE(PlaceNewOutput(output));
  EXPECT_EQ(ReadBytes(target.string()), std::vector<uint8_t>({'n', 'e', 'w'}));
  EXPECT_EQ(ReadBytes((directory.Root() / "kept.dump").string()), std::vector<uint8_t>({1, 2, 3}));
  EXPECT_EQ(Entries(directory.Root()), 2u);
}

// The resource file put under the name while the output was written (a
// hard link made meanwhile) is refused at the second look and keeps its
// bytes; the new file goes.
TEST(NewOutput, TheSecondLookRefusesAProtectedFile) {
  const ScratchDirectory directory;
  const fs::path resource = directory.Root() / "Resource.qrb";
  const fs::path target = directory.Root() / "out.dump";
  WriteBytes(resource.string(), {7, 7});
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
  EXPECT_EQ(ReadBytes(resource.string()), std::vector<uint8_t>({7, 7}));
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

// The look at start-up neither opens a FIFO nor needs its reader yet: a
// writer that came and went would end a reader such as `cat` before the
// output is written.
TEST(NewOutput, TheLookAtAFifoLeavesItsReaderWaiting) {
  const ScratchDirectory directory;
  const fs::path fifo = directory.Root() / "out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(platform::detail::WhyNotWritable(fifo.string()));
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(platform::detail::WhyNotWritable(fifo.string()));
  pollfd waiting{reader, POLLIN, 0};
  EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "the reader was told the output ended";
  ::close(reader);
}

}  // namespace

// A name that leads to one of the program's own descriptors is that
// descriptor, written at its place in the stream (a shell's >> appends):
// no file is made anew, and the link at the name stays.
TEST(NewOutput, ANameOfAnOwnDescriptorIsWrittenThroughIt) {
  const ScratchDirectory directory;
  const fs::path file = directory.Root() / "out.txt";
  WriteBytes(file.string(), {'o', 'l', 'd'});
  const int caller = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(caller, 0);
  const std::string own = "/proc/self/fd/" + std::to_string(caller);
  fs::create_symlink(own, directory.Root() / "link");
  for (const std::string& name : {own, "/dev/fd/" + std::to_string(caller),
                                  (directory.Root() / "link").string()}) {
    SCOPED_TRACE(name);
    NewOutput output;
    EXPECT_FALSE(platform::detail::WhyNotWritable(name));
    ASSERT_FALSE(OpenNewOutput(name, output));
    EXPECT_TRUE(output.temporary.Path().empty());
    EXPECT_NE(output.descriptor, caller);
    ASSERT_EQ(::write(output.descriptor, "+", 1), 1);
    ::close(output.descriptor);
    EXPECT_FALSE(PlaceNewOutput(output));
  }
  ::close(caller);
  EXPECT_EQ(ReadBytes(file.string()), std::vector<uint8_t>({'o', 'l', 'd', '+', '+', '+'}));
  EXPECT_TRUE(fs::is_symlink(directory.Root() / "link"));
  EXPECT_EQ(Entries(directory.Root()), 2u);
}

// A descriptor open only for reading takes no output.
TEST(NewOutput, AnOwnDescriptorForReadingIsRefused) {
  const ScratchDirectory directory;
  WriteBytes((directory.Root() / "in.txt").string(), {1});
  const int reading = ::open((directory.Root() / "in.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reading, 0);
  const std::string name = "/proc/self/fd/" + std::to_string(reading);
  NewOutput output;
  EXPECT_EQ(OpenNewOutput(name, output).value_or(""), "Bad file descriptor");
  EXPECT_EQ(platform::detail::WhyNotWritable(name).value_or(""), "Bad file descriptor");
  ::close(reading);
}

// A descriptor of a file in a protected folder (the editor holds its
// recovery folder's lock open) takes no output through its name.
TEST(NewOutput, AnOwnDescriptorOfAProtectedFolderIsRefused) {
  const ScratchDirectory directory;
  fs::create_directory(directory.Root() / "rec");
  const fs::path lock = directory.Root() / "rec" / "lock";
  const int held = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  platform::ProtectFolder((directory.Root() / "rec").string());
  const std::string name = "/dev/fd/" + std::to_string(held);
  NewOutput output;
  const std::string why = "it is in the recovery folder of kept pictures";
  EXPECT_EQ(OpenNewOutput(name, output).value_or(""), why);
  EXPECT_EQ(platform::detail::WhyNotWritable(name).value_or(""), why);
  platform::ResetMachine();
  ::close(held);
  EXPECT_EQ(fs::file_size(lock), 0u);
}

// /dev, under its own name or through a link to it, gets no output's new
// file; a folder beside it does.
TEST(NewOutput, NoFileIsMadeInDev) {
  const ScratchDirectory directory;
  fs::create_symlink("/dev", directory.Root() / "devices");
  fs::create_directory(directory.Root() / "dev");
  const std::string why = "no file is made in /dev, the system's devices";
  EXPECT_EQ(platform::detail::WhyNoFileIsMadeIn("/dev").value_or(""), why);
  EXPECT_EQ(platform::detail::WhyNoFileIsMadeIn("/dev/../dev").value_or(""), why);
  EXPECT_EQ(platform::detail::WhyNoFileIsMadeIn((directory.Root() / "devices").string()).value_or(""),
            why);
  EXPECT_FALSE(platform::detail::WhyNoFileIsMadeIn((directory.Root() / "dev").string()));
  EXPECT_FALSE(platform::detail::WhyNoFileIsMadeIn("/devices"));
}
