// A recovery folder someone else controls: one that is another user's, or
// that others may write in, or a link to such a folder, is refused in one
// line and left as it was; the private folder made beside it takes the
// pictures instead; and a folder swapped under a keep that has begun does
// not turn the keep elsewhere.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "resource/recovery/kept_folder_write.h"
#include "resource/recovery/kept_pictures.h"
#include "tests/resource/resource_test_support.h"

namespace kept_folder_owner {
namespace {

using resource::KeptPicture;
using resource_test::ScratchDirectory;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

KeptPicture Picture(std::mt19937& random, uint16_t number) {
  KeptPicture picture;
  picture.time = "2026-12-22T07:44:44+0100";
  picture.source = "/pics/Resource.qrb";
  picture.picture = number;
  picture.cause = "load";
  picture.record = resource_test::RandomRecord(random);
  return picture;
}

size_t KeptIn(const std::string& folder) {
  std::vector<KeptPicture> kept;
  EXPECT_FALSE(resource::ReadKeptPictures(folder, kept).has_value());
  return kept.size();
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(KeptFolderOwner, AFolderSomeoneElseControlsIsRefusedInOneLine) {
  struct Case {
    const char* what;
    mode_t mode;
    bool anotherUser;  // owned by nobody: only root can make it so
    bool throughLink;  // named by a link to it
    const char* refusal;
  };
  const Case cases[] = {
      {"others may write in it", 0777, false, false, "others may write in "},
      {"its group may write in it", 0770, false, false, "its group may write in "},
      {"a link to a folder others may write in", 0777, false, true, "others may write in "},
      {"another user's", 0700, true, false, "belongs to another user (65534)"},
      {"a link to another user's", 0755, true, true, "belongs to another user (65534)"},
  };
  std::mt19937 random(67);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.anotherUser && ::geteuid() != 0) {
      std::printf("skipped: %s needs root to give a folder to another user\n", c.what);
      continue;
    }
    ScratchDirectory scratch;
    const fs::path shared = scratch.Path("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0);
    if (c.anotherUser) {
      ASSERT_EQ(::chown(shared.c_str(), kNobody, kNobody), 0);
    }
    const fs::path folder = c.throughLink ? scratch.Path("recovery") : shared;
    if (c.throughLink) fs::create_directory_symlink(shared, folder);

    const auto unsafe = resource::UnsafeRecoveryFolder(folder.string());
    ASSERT_TRUE(unsafe.has_value());
    EXPECT_NE(unsafe->find(c.refusal), std::string::npos) << *unsafe;
    EXPECT_EQ(unsafe->find('\n'), std::string::npos);
    for (const auto& change : {
             resource::KeepPicture(folder.string(), Picture(random, 1)),
             resource::RemoveStanding(folder.string(), "a", "/pics/Resource.qrb", 1),
         }) {
      ASSERT_TRUE(change.has_value());
      EXPECT_EQ(*change, *unsafe);
    }
    EXPECT_TRUE(Names(shared).empty()) << "not even the lock file";

    std::string made;
    ASSERT_FALSE(resource::MakePrivateFolderBeside(folder.string(), made).has_value());
    EXPECT_EQ(made, folder.string() + "-private");
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_FALSE(resource::KeepPicture(made, Picture(random, 2)).has_value());
    EXPECT_EQ(KeptIn(made), 1u);
  }
}

// The folder's own, and a link to it: both are used.
TEST(KeptFolderOwner, APrivateFolderOrALinkToOneIsUsed) {
  ScratchDirectory scratch;
  std::mt19937 random(71);
  const fs::path own = scratch.Path("own");
  fs::create_directory(own);
  ASSERT_EQ(::chmod(own.c_str(), 0700), 0);
  fs::create_directory_symlink(own, scratch.Path("link"));
  for (const fs::path& folder : {own, scratch.Path("link")}) {
    EXPECT_FALSE(resource::UnsafeRecoveryFolder(folder.string()).has_value());
    EXPECT_FALSE(resource::KeepPicture(folder.string(), Picture(random, 1)).has_value());
  }
  EXPECT_EQ(KeptIn(own.string()), 2u);
  // Not there yet: it is made private.
  EXPECT_FALSE(resource::UnsafeRecoveryFolder(scratch.Path("new").string()).has_value());
}

// The private folder beside is used again while it is the person's own;
// taken by a folder that may not be used, another is made.
TEST(KeptFolderOwner, ThePrivateFolderBesideIsUsedAgainOrMadeAnew) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Path("recovery").string();
  std::string first;
  ASSERT_FALSE(resource::MakePrivateFolderBeside(folder, first).has_value());
  std::string again;
  ASSERT_FALSE(resource::MakePrivateFolderBeside(folder, again).has_value());
  EXPECT_EQ(again, first);
  ASSERT_EQ(::chmod(first.c_str(), 0777), 0);
  std::string other;
  ASSERT_FALSE(resource::MakePrivateFolderBeside(folder, other).has_value());
  EXPECT_NE(other, first);
  EXPECT_EQ(other.rfind(folder + "-private-", 0), 0u) << other;
  EXPECT_EQ(fs::status(other).permissions() & fs::perms::all, fs::perms::owner_all);
}

// The folder looked at is the folder used: swapped for a link to one others
// may write in once a change has begun (here one that writes the files
// anew, a kept picture taken out), the change still goes to the folder it
// looked at.
TEST(KeptFolderOwner, AFolderSwappedUnderAChangeDoesNotTurnItElsewhere) {
  ScratchDirectory scratch;
  std::mt19937 random(73);
  const fs::path folder = scratch.Path("recovery");
  const fs::path looked = scratch.Path("looked-at");
  const fs::path shared = scratch.Path("shared");
  const KeptPicture first = Picture(random, 1);
  ASSERT_FALSE(resource::KeepPicture(folder.string(), first).has_value());
  ASSERT_FALSE(resource::KeepPicture(folder.string(), Picture(random, 2)).has_value());
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  bool swapped = false;
  resource::SetKeptFolderStepHook([&](int) {
    if (swapped) return;
    swapped = true;
    fs::rename(folder, looked);
    fs::create_directory_symlink(shared, folder);
  });
  const auto problem = resource::DropKeptPicture(folder.string(), 0, first.record);
  resource::SetKeptFolderStepHook(nullptr);
  ASSERT_TRUE(swapped);
  EXPECT_FALSE(problem.has_value()) << *problem;
  EXPECT_TRUE(Names(shared).empty());
  EXPECT_EQ(KeptIn(looked.string()), 1u);
}

}  // namespace
}  // namespace kept_folder_owner
