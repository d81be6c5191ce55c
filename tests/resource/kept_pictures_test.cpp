// The recovery folder: kept pictures read back as kept, the index paired
// with the records after a stop between the two renames, and the choice of
// the folder from the environment.
#include "resource/kept_pictures.h"

#include <filesystem>
#include <map>
#include <random>

#include "resource/recovery_place.h"
#include "tests/resource/resource_test_support.h"

namespace {

using resource::KeptPicture;
using resource_test::ReadWholeFile;
using resource_test::ScratchDirectory;
using resource_test::WriteWholeFile;

// The generator comes by reference, so successive pictures continue one seeded sequence instead of
// starting it again.
KeptPicture Picture(std::mt19937& random, uint16_t number, const std::string& source) {
  KeptPicture picture;
  picture.time = "2026-12-22T07:44:44+0100";
  picture.source = source;
  picture.picture = number;
  picture.cause = "load";
  picture.record = resource_test::RandomRecord(random);
  return picture;
}

// No value from ReadKeptPictures means success. EXPECT rather than ASSERT lets this function
// return a value; after a failure the caller still gets whatever was read.
std::vector<KeptPicture> ReadBack(const std::string& folder) {
  std::vector<KeptPicture> kept;
  EXPECT_FALSE(resource::ReadKeptPictures(folder, kept).has_value());
  return kept;
}

TEST(KeptPictures, ReadBackAsKeptWhateverTheSourcePathHolds) {
  ScratchDirectory scratch;
  // The test does not create this nested path itself, so the first keep has to make it.
  const std::string folder = scratch.Path("a/b/recovery").string();
  std::mt19937 random(3);
  // The second source holds a real tab and newline as well as a backslash followed by the letter
  // n. Reading it back unchanged needs an index that tells the real newline from the two written
  // characters.
  const std::vector<KeptPicture> written = {
      Picture(random, 0, "/plain/Resource.qrb"),
      Picture(random, 150, "/odd\tname\nwith \\n and \\ in it/Resource.qrb"),
  };
  for (const KeptPicture& picture : written) {
    ASSERT_FALSE(resource::KeepPicture(folder, picture).has_value());
  }
  const std::vector<KeptPicture> kept = ReadBack(folder);
  ASSERT_EQ(kept.size(), written.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_TRUE(kept[i].indexed);
    EXPECT_EQ(kept[i].time, written[i].time);
    EXPECT_EQ(kept[i].source, written[i].source);
    EXPECT_EQ(kept[i].picture, written[i].picture);
    EXPECT_EQ(kept[i].cause, written[i].cause);
    EXPECT_EQ(kept[i].record.bytes, written[i].record.bytes);
  }
  // Only the owner may enter or read the folder; any group or other permission bit fails the
  // comparison.
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_FALSE(std::filesystem::exists(folder + "/Resource.qrb.new"));
}

// The records were renamed into place and the index was not: the full
// folder has dropped its oldest record, so every old line now stands one
// place off. Each record still finds its own line; only the newest has none,
// and the next keep carries that on.
TEST(KeptPictures, IndexLinesFollowTheirRecordsAfterAStopBetweenTheRenames) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(5);
  // Fills the folder exactly to its limit with pictures numbered from 0, so the next keep has to
  // drop number 0.
  for (uint16_t n = 0; n < resource::kKeptPictureLimit; ++n) {
    ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, n, "/f")).has_value());
  }
  const std::string index = folder + "/index.txt";
  const std::vector<uint8_t> oldIndex = ReadWholeFile(index);
  ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 500, "/f")).has_value());
  WriteWholeFile(index, oldIndex);

  std::vector<KeptPicture> kept = ReadBack(folder);
  ASSERT_EQ(kept.size(), resource::kKeptPictureLimit);
  // Pairing by position would give record i the number i; the right line gives i + 1, because
  // number 0 is gone. The last record is left out here, since its line was never written.
  for (size_t i = 0; i + 1 < kept.size(); ++i) {
    EXPECT_TRUE(kept[i].indexed) << i;
    EXPECT_EQ(kept[i].picture, i + 1) << i;
  }
  EXPECT_FALSE(kept.back().indexed);

  ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 501, "/f")).has_value());
  kept = ReadBack(folder);
  ASSERT_EQ(kept.size(), resource::kKeptPictureLimit);
  // This keep drops number 1, so the front is now 2. The record of picture 500 has moved to the
  // last place but one and must still be without a line, not borrow a neighbour's.
  EXPECT_EQ(kept.front().picture, 2);
  EXPECT_FALSE(kept[kept.size() - 2].indexed);
  EXPECT_EQ(kept.back().picture, 501);
}

// A regular file stands where a parent folder would have to be, so the folder cannot be created.
// The returned problem has to name the path, and the file in the way must keep its single byte.
TEST(KeptPictures, AFolderThatCannotBeMadeIsAProblemNotAFailure) {
  ScratchDirectory scratch;
  WriteWholeFile(scratch.Path("file"), {1});
  std::mt19937 random(7);
  const auto problem =
      resource::KeepPicture(scratch.Path("file/recovery").string(), Picture(random, 1, "/f"));
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("file/recovery"), std::string::npos) << *problem;
  EXPECT_EQ(ReadWholeFile(scratch.Path("file")), std::vector<uint8_t>{1});
}

// QRB_RECOVERY set to a folder of one's own pictures: their file has no
// index beside it, and it is never touched.
TEST(KeptPictures, AResourceFileWithoutAnIndexIsLeftAlone) {
  ScratchDirectory scratch;
  std::mt19937 random(9);
  const std::vector<uint8_t> own = resource_test::FileOf({resource_test::RandomRecord(random)});
  WriteWholeFile(scratch.Path("Resource.qrb"), own);
  const auto problem = resource::KeepPicture(scratch.Root().string(), Picture(random, 1, "/f"));
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("not a recovery folder"), std::string::npos) << *problem;
  // Comparing the bytes shows that nothing was added to the file. No index may appear either,
  // since its absence is what tells this folder from a recovery folder.
  EXPECT_EQ(ReadWholeFile(scratch.Path("Resource.qrb")), own);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("index.txt")));
}

TEST(RecoveryPlace, ChosenFromTheEnvironment) {
  // A relative QRB_RECOVERY is expected to be joined to the current directory, so that row is
  // built from wherever the test runs.
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::map<std::string, std::string> variables;
    bool off;
    std::string folder;
  };
  // The rows go from the strongest setting to the weakest: QRB_RECOVERY, then XDG_STATE_HOME, then
  // HOME. A relative XDG_STATE_HOME is passed over in favour of HOME, and a slash at the end of
  // HOME is not doubled in the result.
  const Case cases[] = {
      {{{"QRB_RECOVERY", "off"}, {"HOME", "/home/a"}}, true, ""},
      {{{"QRB_RECOVERY", "/tmp/kept"}, {"HOME", "/home/a"}}, false, "/tmp/kept"},
      {{{"QRB_RECOVERY", "kept"}}, false, here + "/kept"},
      {{{"XDG_STATE_HOME", "/state"}, {"HOME", "/home/a"}}, false, "/state/EditQRB/recovery"},
      {{{"XDG_STATE_HOME", "state"}, {"HOME", "/home/a"}},
       false,
       "/home/a/.local/state/EditQRB/recovery"},
      {{{"HOME", "/home/a"}}, false, "/home/a/.local/state/EditQRB/recovery"},
      {{{"QRB_RECOVERY", ""}, {"HOME", "/home/a/"}}, false, "/home/a/.local/state/EditQRB/recovery"},
      {{}, false, ""},
  };
  for (const Case& c : cases) {
    // The lookup answers from the row's map in the manner of getenv, with null for a variable that
    // is not set, so the real environment neither affects the test nor is changed by it.
    const resource::RecoveryPlace place =
        resource::ChooseRecoveryPlace([&](const char* name) -> const char* {
          const auto found = c.variables.find(name);
          return found == c.variables.end() ? nullptr : found->second.c_str();
        });
    EXPECT_EQ(place.off, c.off) << c.folder;
    EXPECT_EQ(place.folder, c.folder);
    // A problem is expected exactly when recovery is not off and yet no folder could be chosen, as
    // in the last row, where no variable is set.
    EXPECT_EQ(place.problem.empty(), c.off || !c.folder.empty()) << c.folder;
  }
}

}  // namespace
