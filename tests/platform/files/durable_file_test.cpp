// The durable-file layer: new files beside a target and their placing,
// leftovers of killed runs, folders made on the way, the file lock and a
// range rewritten with its undoing.
#include "platform/files/durable_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/platform_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace durable = platform::durable;
using platform_test::ReadBytes;
using platform_test::ScratchDirectory;
using platform_test::WriteBytes;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool LockedElsewhere(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

// A process id that ran and is gone.
pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A stale symbolic link at the fixed name is replaced, never followed; the
// target takes the bytes only at the rename.
TEST(DurableFile, NamedFileReplacesAStaleLinkAndTheTarget) {
  const ScratchDirectory scratch;
  const std::string target = scratch.Path("index.txt");
  WriteBytes(target, {1});
  WriteBytes(scratch.Path("victim"), {7, 7});
  fs::create_symlink(scratch.Path("victim"), scratch.Path("index.txt.new"));
  durable::NewFile file;
  ASSERT_EQ(file.CreateNamed(target + ".new", 0600), 0);
  ASSERT_EQ(durable::WriteAll(file.Descriptor(), std::vector<uint8_t>{4, 5}), 0);
  ASSERT_EQ(file.Finish(), 0);
  EXPECT_EQ(ReadBytes(target), std::vector<uint8_t>({1}));
  ASSERT_EQ(file.Replace(target), 0);
  EXPECT_EQ(ReadBytes(target), std::vector<uint8_t>({4, 5}));
  EXPECT_EQ(ReadBytes(scratch.Path("victim")), std::vector<uint8_t>({7, 7}));
  EXPECT_EQ(Names(scratch.Root()), (std::vector<std::string>{"index.txt", "victim"}));
}

// Each new file beside a target has a name of its own and is locked while
// it lives; one never placed is gone with it.
TEST(DurableFile, NewFilesBesideAreOwnLockedAndRemovedUnplaced) {
  const ScratchDirectory scratch;
  const std::string target = scratch.Path("out.png");
  const std::string prefix = ".qrb-" + std::to_string(::getpid()) + "-";
  {
    durable::NewFile first;
    durable::NewFile second;
    ASSERT_EQ(first.CreateBeside(target, 0666), 0);
    ASSERT_EQ(second.CreateBeside(target, 0666), 0);
    EXPECT_EQ(fs::path(first.Path()).filename(), prefix + "0.part");
    EXPECT_EQ(fs::path(second.Path()).filename(), prefix + "1.part");
    EXPECT_TRUE(LockedElsewhere(first.Path()));
    durable::NewFile moved = std::move(second);
    EXPECT_TRUE(second.Path().empty());
    EXPECT_EQ(Names(scratch.Root()).size(), 2u);
  }
  EXPECT_TRUE(Names(scratch.Root()).empty());
}

// Placing without replacing refuses a file that came to stand at the name
// and leaves it as it is; the new file stays the caller's to drop.
TEST(DurableFile, PlacingWithoutReplacingRefusesWhatStandsThere) {
  const ScratchDirectory scratch;
  const std::string target = scratch.Path("new.qrb");
  durable::NewFile file;
  ASSERT_EQ(file.CreateBeside(target, 0666), 0);
  ASSERT_EQ(durable::WriteAll(file.Descriptor(), std::vector<uint8_t>{9}), 0);
  ASSERT_EQ(file.Finish(), 0);
  WriteBytes(target, {3});
  EXPECT_EQ(file.PlaceWithoutReplacing(target), EEXIST);
  EXPECT_EQ(ReadBytes(target), std::vector<uint8_t>({3}));
  fs::remove(target);
  ASSERT_EQ(file.PlaceWithoutReplacing(target), 0);
  EXPECT_EQ(ReadBytes(target), std::vector<uint8_t>({9}));
  EXPECT_EQ(Names(scratch.Root()), (std::vector<std::string>{"new.qrb"}));
}

// Only a new file whose writer is gone and that nobody holds locked is a
// leftover; other names and files of live writers stay.
TEST(DurableFile, OnlyLeftoversOfGoneWritersAreRemoved) {
  const ScratchDirectory scratch;
  const std::string gone = ".qrb-" + std::to_string(GonePid()) + "-0.part";
  const std::string goneLocked = ".qrb-" + std::to_string(GonePid()) + "-1.part";
  const std::string alive = ".qrb-" + std::to_string(::getppid()) + "-0.part";
  for (const std::string& name : {gone, goneLocked, alive, std::string("x.part")}) {
    WriteBytes(scratch.Path(name), {1});
  }
  const int holder = ::open(scratch.Path(goneLocked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  durable::RemoveLeftoverParts(scratch.Root().string());
  ::close(holder);
  std::vector<std::string> expected{goneLocked, alive, "x.part"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(scratch.Root()), expected);
}

// Folders are made down to the last; the first that cannot be made is
// named with its error.
TEST(DurableFile, FoldersAreMadeOrTheFirstFailureNamed) {
  const ScratchDirectory scratch;
  std::string failed;
  EXPECT_EQ(durable::MakeFolders(scratch.Path("a/b/c"), 0700, failed), 0);
  EXPECT_TRUE(fs::is_directory(scratch.Path("a/b/c")));
  EXPECT_EQ(fs::status(scratch.Path("a/b")).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(durable::MakeFolders(scratch.Path("a/b/c"), 0700, failed), 0);
  WriteBytes(scratch.Path("file"), {1});
  EXPECT_EQ(durable::MakeFolders(scratch.Path("file/d/e"), 0700, failed), ENOTDIR);
  EXPECT_EQ(failed, scratch.Path("file/d"));
}

// The file's lock keeps another writer out until it is let go.
TEST(DurableFile, TheFileLockKeepsOthersOut) {
  const ScratchDirectory scratch;
  const std::string path = scratch.Path("Resource.qrb");
  WriteBytes(path, {1});
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  {
    const durable::FileLock lock(fd);
    EXPECT_EQ(lock.Error(), 0);
    EXPECT_TRUE(LockedElsewhere(path));
  }
  EXPECT_FALSE(LockedElsewhere(path));
  ::close(fd);
}

// A file size limit stops a write part way: the old bytes and the old
// length come back, with or without putting them on the disk, even in a
// file already longer than the limit.
TEST(DurableFile, ARewriteThatFailsIsUndone) {
  struct Case {
    uint64_t offset;
    size_t size;
    rlim_t limit;
    bool sync;
    int error;
  };
  const std::vector<uint8_t> old{1, 2, 3, 4, 5, 6, 7, 8};
  const Case cases[] = {
      {2, 4, 100, false, 0},      // inside the file
      {6, 6, 100, true, 0},       // lengthening it
      {6, 6, 10, false, EFBIG},   // cut by the limit past the end
      {4, 8, 10, true, EFBIG},    // old bytes reached, then the limit
      {12, 4, 10, false, EFBIG},  // beyond the end, nothing fits
      {2, 4, 4, false, EFBIG},    // a file longer than the limit: only what was reached goes back
  };
  std::signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const ScratchDirectory scratch;
    const std::string path = scratch.Path("file");
    WriteBytes(path, old);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const std::vector<uint8_t> bytes(c.size, 0xee);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    limited.rlim_cur = c.limit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    const durable::Rewrite result = durable::RewriteRange(fd, c.offset, bytes, c.sync);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::close(fd);
    EXPECT_EQ(result.error, c.error);
    EXPECT_FALSE(result.reading);
    EXPECT_TRUE(result.undone);
    std::vector<uint8_t> expected = old;
    if (c.error == 0) {
      expected.resize(std::max<size_t>(old.size(), c.offset + c.size));
      std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<ptrdiff_t>(c.offset));
    }
    EXPECT_EQ(ReadBytes(path), expected);
  }
  std::signal(SIGXFSZ, SIG_DFL);
}

}  // namespace
