// Each change to the recovery folder stopped at each of its steps, as a
// kill stops it (in a child process, at the step the hook names, so no
// timing decides where): every record is read back with its own line, and
// the folder holds what it held before the change or after it, at most
// with the new picture once more.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "resource/recovery/kept_folder_write.h"
#include "resource/recovery/kept_index.h"
#include "resource/recovery/kept_pictures.h"
#include "tests/resource/resource_test_support.h"

namespace kept_folder_steps {
namespace {

using resource::KeptPicture;
using resource_test::ScratchDirectory;
namespace fs = std::filesystem;

constexpr int kStopped = 3;
constexpr int kFinished = 4;

KeptPicture Picture(std::mt19937& random, uint16_t number, const std::string& cause,
                    const std::string& run = "") {
  KeptPicture picture;
  picture.time = "2026-12-22T07:44:44+0100";
  picture.source = "/pics/Resource.qrb";
  picture.picture = number;
  picture.cause = cause;
  picture.run = run;
  picture.record = resource_test::RandomRecord(random);
  return picture;
}

// One entry as the folder lists it: its record and what its line says.
struct Entry {
  std::vector<uint8_t> record;
  std::string line;
  bool operator==(const Entry&) const = default;
};

Entry EntryOf(const KeptPicture& picture) {
  KeptPicture listed = picture;
  return {std::vector<uint8_t>(picture.record.bytes.begin(), picture.record.bytes.end()),
          resource::KeptIndexLineText(listed, resource::RecordFingerprint(picture.record))};
}

std::vector<Entry> Listed(const std::string& folder) {
  std::vector<KeptPicture> kept;
  const auto problem = resource::ReadKeptPictures(folder, kept);
  EXPECT_FALSE(problem.has_value()) << *problem;
  std::vector<Entry> entries;
  for (const KeptPicture& picture : kept) {
    EXPECT_TRUE(picture.indexed) << "a record without its line";
    entries.push_back(EntryOf(picture));
  }
  return entries;
}

// Runs the change in a child that the hook ends at step `stop`; true when
// it got there, false when the change ended first.
bool StoppedAt(int stop, const std::function<void()>& change) {
  const pid_t child = ::fork();
  if (child == 0) {
    resource::SetKeptFolderStepHook([stop](int step) {
      if (step == stop) ::_exit(kStopped);
    });
    change();
    ::_exit(kFinished);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_TRUE(WEXITSTATUS(status) == kStopped || WEXITSTATUS(status) == kFinished) << status;
  return WEXITSTATUS(status) == kStopped;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::copy_file(entry.path(), to / entry.path().filename());
  }
}

struct Case {
  const char* what;
  int kept;                     // ordinary pictures kept first
  bool standing;                // then run a's standing entry of picture 7
  bool otherAfter;              // then another picture kept after it
  // The change, given the picture it keeps (run a's entry of picture 7,
  // with cause and run to suit it).
  std::function<std::optional<std::string>(const std::string&, const KeptPicture&)> change;
  const char* cause;
  const char* run;
  const char* time = "2026-12-22T08:00:00+0100";
};

TEST(KeptFolderSteps, AStopAtAnyStepLeavesEveryRecordWithItsLine) {
  const auto keep = [](const std::string& folder, const KeptPicture& picture) {
    return resource::KeepPicture(folder, picture);
  };
  const auto keepStanding = [](const std::string& folder, const KeptPicture& picture) {
    return resource::KeepStanding(folder, picture);
  };
  const auto settle = [](const std::string& folder, const KeptPicture& picture) {
    return resource::SettleStanding(folder, picture);
  };
  const auto remove = [](const std::string& folder, const KeptPicture& picture) {
    return resource::RemoveStanding(folder, picture.run, picture.source, *picture.picture);
  };
  const Case cases[] = {
      {"the first picture of a fresh folder", 0, false, false, keep, "load", ""},
      {"a picture added", 2, false, false, keep, "load", ""},
      {"the first standing keep", 2, false, false, keepStanding, "unsaved", "a"},
      {"the standing entry replaced", 2, true, false, keepStanding, "unsaved", "a"},
      {"the standing entry replaced, its line longer", 2, true, false, keepStanding, "unsaved",
       "a", "2026-12-22T08:00:00.5+0100"},
      {"the standing entry settled", 2, true, false, settle, "quit", "a"},
      {"the standing entry removed", 2, true, false, remove, "unsaved", "a"},
      {"the standing entry replaced under a newer picture", 2, true, true, keepStanding,
       "unsaved", "a"},
      {"a picture added to a full folder", 151, false, false, keep, "load", ""},
      {"the standing entry replaced in a full folder", 150, true, false, keepStanding, "unsaved",
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    const std::string start = scratch.Path("start").string();
    std::mt19937 random(61);
    fs::create_directories(start);
    for (int n = 0; n < c.kept; ++n) {
      ASSERT_FALSE(resource::KeepPicture(start, Picture(random, n % 151, "load")).has_value());
    }
    if (c.standing) {
      ASSERT_FALSE(
          resource::KeepStanding(start, Picture(random, 7, "unsaved", "a")).has_value());
    }
    if (c.otherAfter) {
      ASSERT_FALSE(resource::KeepPicture(start, Picture(random, 8, "load")).has_value());
    }
    KeptPicture picture = Picture(random, 7, c.cause, c.run);
    picture.time = c.time;
    const std::vector<Entry> before = fs::exists(start + "/index.txt") ? Listed(start)
                                                                       : std::vector<Entry>();
    const std::string whole = scratch.Path("whole").string();
    CopyFolder(start, whole);
    ASSERT_FALSE(c.change(whole, picture).has_value());
    const std::vector<Entry> after = Listed(whole);
    // The picture as the change added it, when it added one.
    std::vector<Entry> beforeAndNew = before;
    std::vector<Entry> afterAndNew = after;
    if (!after.empty() && after.back().record == EntryOf(picture).record) {
      beforeAndNew.push_back(after.back());
      afterAndNew.push_back(after.back());
    }

    const std::string folder = scratch.Path("stopped").string();
    int stop = 0;
    for (;; ++stop) {
      SCOPED_TRACE("stopped before step " + std::to_string(stop));
      CopyFolder(start, folder);
      if (!StoppedAt(stop, [&] { c.change(folder, picture); })) break;
      const std::vector<Entry> listed = Listed(folder);
      EXPECT_TRUE(listed == before || listed == after || listed == beforeAndNew ||
                  listed == afterAndNew)
          << listed.size() << " entries";
      // Another run's next change takes out an old copy the stop left, and
      // the run's own takes out whatever it left standing.
      const auto standingOfA = [&] {
        std::vector<KeptPicture> all;
        resource::ReadKeptPictures(folder, all);
        return std::count_if(all.begin(), all.end(),
                             [](const KeptPicture& kept) { return kept.run == "a"; });
      };
      ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 9, "load")).has_value());
      EXPECT_LE(standingOfA(), 1);
      ASSERT_FALSE(resource::RemoveStanding(folder, "a", picture.source, 7).has_value());
      EXPECT_EQ(standingOfA(), 0) << "a standing entry of run a stayed";
    }
    EXPECT_GE(stop, 2) << "the change took fewer steps than it should";
    CopyFolder(start, folder);
    EXPECT_FALSE(StoppedAt(stop, [&] { c.change(folder, picture); }));
    EXPECT_EQ(Listed(folder), after);
  }
}

}  // namespace
}  // namespace kept_folder_steps
