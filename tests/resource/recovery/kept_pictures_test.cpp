// The recovery folder: kept pictures read back as kept, and the index
// paired with the records after a stop between the two renames.
#include "resource/recovery/kept_pictures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <thread>

#include "resource/recovery/kept_index.h"
#include "tests/resource/resource_test_support.h"

namespace {

using resource::KeptPicture;
using resource_test::ReadBytes;
using resource_test::ScratchDirectory;
using resource_test::WriteBytes;

KeptPicture Picture(std::mt19937& random, uint16_t number, const std::string& source) {
  KeptPicture picture;
  picture.time = "2026-12-22T07:44:44+0100";
  picture.source = source;
  picture.picture = number;
  picture.cause = "load";
  picture.record = resource_test::RandomRecord(random);
  return picture;
}

std::vector<KeptPicture> ReadBack(const std::string& folder) {
  std::vector<KeptPicture> kept;
  EXPECT_FALSE(resource::ReadKeptPictures(folder, kept).has_value());
  return kept;
}

std::vector<uint8_t> TextBytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(KeptPictures, ReadBackAsKeptWhateverTheSourcePathHolds) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Path("a/b/recovery").string();
  std::mt19937 random(3);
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
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_FALSE(std::filesystem::exists(folder + "/Resource.qrb.new"));
}

// The same record kept twice: each keeps its own line.
TEST(KeptPictures, TwoIdenticalPicturesKeepTheirOwnLines) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(43);
  KeptPicture first = Picture(random, 1, "/first/Resource.qrb");
  KeptPicture second = first;
  second.time = "2026-12-23T09:00:00+0100";
  second.source = "/second/Resource.qrb";
  second.picture = 2;
  second.cause = "quit";
  ASSERT_FALSE(resource::KeepPicture(folder, first).has_value());
  ASSERT_FALSE(resource::KeepPicture(folder, second).has_value());
  const std::vector<KeptPicture> kept = ReadBack(folder);
  ASSERT_EQ(kept.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const KeptPicture& expected = i == 0 ? first : second;
    EXPECT_EQ(kept[i].time, expected.time) << i;
    EXPECT_EQ(kept[i].source, expected.source) << i;
    EXPECT_EQ(kept[i].picture, expected.picture) << i;
    EXPECT_EQ(kept[i].cause, expected.cause) << i;
  }
}

// The records were renamed into place and the index was not: the full
// folder has dropped its oldest record, so every old line now stands one
// place off. Each record still finds its own line; only the newest has none,
// and the next keep carries that on.
TEST(KeptPictures, IndexLinesFollowTheirRecordsAfterAStopBetweenTheRenames) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(5);
  for (uint16_t n = 0; n < resource::kKeptPictureLimit; ++n) {
    ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, n, "/f")).has_value());
  }
  const std::string index = folder + "/index.txt";
  const std::vector<uint8_t> oldIndex = ReadBytes(index);
  ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 500, "/f")).has_value());
  WriteBytes(index, oldIndex);

  std::vector<KeptPicture> kept = ReadBack(folder);
  ASSERT_EQ(kept.size(), resource::kKeptPictureLimit);
  for (size_t i = 0; i + 1 < kept.size(); ++i) {
    EXPECT_TRUE(kept[i].indexed) << i;
    EXPECT_EQ(kept[i].picture, i + 1) << i;
  }
  EXPECT_FALSE(kept.back().indexed);

  ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 501, "/f")).has_value());
  kept = ReadBack(folder);
  ASSERT_EQ(kept.size(), resource::kKeptPictureLimit);
  EXPECT_EQ(kept.front().picture, 2);
  EXPECT_FALSE(kept[kept.size() - 2].indexed);
  EXPECT_EQ(kept.back().picture, 501);
}

TEST(KeptPictures, AFolderThatCannotBeMadeIsAProblemNotAFailure) {
  ScratchDirectory scratch;
  WriteBytes(scratch.Path("file"), {1});
  std::mt19937 random(7);
  const auto problem =
      resource::KeepPicture(scratch.Path("file/recovery").string(), Picture(random, 1, "/f"));
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("file/recovery"), std::string::npos) << *problem;
  EXPECT_EQ(ReadBytes(scratch.Path("file")), std::vector<uint8_t>{1});
}

// QRB_RECOVERY set to a folder of one's own pictures: their file has no
// index beside it, and it is never touched.
TEST(KeptPictures, AResourceFileWithoutAnIndexIsLeftAlone) {
  ScratchDirectory scratch;
  std::mt19937 random(9);
  const std::vector<uint8_t> own = resource_test::ResourceFileBytes({resource_test::RandomRecord(random)});
  WriteBytes(scratch.Path("Resource.qrb"), own);
  const auto problem = resource::KeepPicture(scratch.Root().string(), Picture(random, 1, "/f"));
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("not a recovery folder"), std::string::npos) << *problem;
  EXPECT_EQ(ReadBytes(scratch.Path("Resource.qrb")), own);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("index.txt")));
}

KeptPicture Standing(std::mt19937& random, const std::string& run, uint16_t number) {
  KeptPicture picture = Picture(random, number, "/pics/Resource.qrb");
  picture.cause = resource::kStandingCause;
  picture.run = run;
  return picture;
}

// What the folder keeps, one word an entry: cause, run and picture number.
std::vector<std::string> Summary(const std::string& folder) {
  std::vector<std::string> words;
  for (const KeptPicture& picture : ReadBack(folder)) {
    words.push_back(picture.cause + ":" + picture.run + ":" +
                    (picture.picture ? std::to_string(*picture.picture) : "?"));
  }
  return words;
}

// A run's standing entry is replaced by its next standing keep and comes
// last; another run's entry of the same picture, and ordinary kept
// pictures, are never touched.
TEST(KeptPictures, AStandingEntryIsReplacedAndOtherRunsAreLeftAlone) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(11);
  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "a", 3)).has_value());
  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "b", 3)).has_value());
  ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 3, "/pics/Resource.qrb")).has_value());
  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "a", 4)).has_value());
  const KeptPicture latest = Standing(random, "a", 3);
  ASSERT_FALSE(resource::KeepStanding(folder, latest).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"unsaved:b:3", "load::3", "unsaved:a:4",
                                                       "unsaved:a:3"}));
  EXPECT_EQ(ReadBack(folder).back().record.bytes, latest.record.bytes);

  // Another file's picture 3 is another entry.
  KeptPicture elsewhere = Standing(random, "a", 3);
  elsewhere.source = "/other/Resource.qrb";
  ASSERT_FALSE(resource::KeepStanding(folder, elsewhere).has_value());
  EXPECT_EQ(ReadBack(folder).size(), 5u);
}

// A record of no line, and the run's standing entry of the same record
// after it (a dot painted that gives the record kept before): the record's
// own "-" line must not take the standing entry's, or the entry would never
// be removed.
TEST(KeptPictures, ARecordOfNoLineLeavesTheStandingEntryOfTheSameRecordItsLine) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(53);
  const KeptPicture standing = Standing(random, "a", 0);
  WriteBytes(scratch.Path("Resource.qrb"), resource_test::ResourceFileBytes({standing.record}));
  WriteBytes(scratch.Path("index.txt"), TextBytes(std::string(resource::kKeptIndexMarker) + "\n"));
  ASSERT_FALSE(resource::KeepStanding(folder, standing).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"::?", "unsaved:a:0"}));
  ASSERT_FALSE(resource::KeepStanding(folder, standing).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"::?", "unsaved:a:0"}));
  ASSERT_FALSE(resource::RemoveStanding(folder, "a", "/pics/Resource.qrb", 0).has_value());
  EXPECT_EQ(Summary(folder), std::vector<std::string>{"::?"});
}

TEST(KeptPictures, RemovingAStandingEntryTakesOnlyThatRunsOwn) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(13);
  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "a", 3)).has_value());
  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "b", 3)).has_value());
  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "a", 4)).has_value());
  ASSERT_FALSE(resource::RemoveStanding(folder, "a", "/pics/Resource.qrb", 3).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"unsaved:b:3", "unsaved:a:4"}));
  // Nothing of that run, source and picture: nothing changes.
  ASSERT_FALSE(resource::RemoveStanding(folder, "a", "/pics/Resource.qrb", 3).has_value());
  ASSERT_FALSE(resource::RemoveStanding(folder, "c", "/pics/Resource.qrb", 4).has_value());
  ASSERT_FALSE(resource::RemoveStanding(folder, "a", "/other/Resource.qrb", 4).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"unsaved:b:3", "unsaved:a:4"}));

  const std::string missing = scratch.Path("missing").string();
  ASSERT_FALSE(resource::RemoveStanding(missing, "a", "/pics/Resource.qrb", 3).has_value());
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// A discard settles the run's standing entry into an ordinary kept
// picture, the newest, with the discard's time, cause and record.
TEST(KeptPictures, ASettledStandingEntryBecomesAnOrdinaryKeptPicture) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(17);
  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "a", 3)).has_value());
  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "b", 3)).has_value());
  KeptPicture discarded = Standing(random, "a", 3);
  discarded.cause = "quit";
  discarded.time = "2026-12-22T08:00:00+0100";
  ASSERT_FALSE(resource::SettleStanding(folder, discarded).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"unsaved:b:3", "quit::3"}));
  const std::vector<KeptPicture> kept = ReadBack(folder);
  EXPECT_EQ(kept.back().record.bytes, discarded.record.bytes);
  EXPECT_EQ(kept.back().time, discarded.time);

  // With no standing entry of its own, the discard is kept as any other.
  ASSERT_FALSE(resource::SettleStanding(folder, discarded).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"unsaved:b:3", "quit::3", "quit::3"}));
}

TEST(KeptPictures, ADroppedPictureGoesOnlyWhenItIsStillTheOneRead) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(11);
  const std::vector<KeptPicture> written = {Picture(random, 1, "/a"), Picture(random, 2, "/a"),
                                            Picture(random, 3, "/a")};
  for (const KeptPicture& picture : written) {
    ASSERT_FALSE(resource::KeepPicture(folder, picture).has_value());
  }
  // Picture 1's record named with number 0: the folder changed, nothing goes.
  EXPECT_TRUE(resource::DropKeptPicture(folder, 0, written[1].record).has_value());
  EXPECT_TRUE(resource::DropKeptPicture(folder, 3, written[2].record).has_value());
  EXPECT_EQ(ReadBack(folder).size(), 3u);

  ASSERT_FALSE(resource::DropKeptPicture(folder, 1, written[1].record).has_value());
  const std::vector<KeptPicture> kept = ReadBack(folder);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].picture, 1);
  EXPECT_EQ(kept[1].picture, 3);
  EXPECT_EQ(kept[1].record.bytes, written[2].record.bytes);
  EXPECT_TRUE(kept[1].indexed);
}

TEST(KeptPictures, RunTokensDiffer) {
  const std::string first = resource::NewRunToken();
  const std::string second = resource::NewRunToken();
  EXPECT_NE(first, second);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first.find_first_of("\t\n\\"), std::string::npos) << first;
}

// The first version's folder: no marking line, five fields a line. It reads
// as ordinary kept pictures, and the next keep adds to it.
TEST(KeptPictures, AFolderOfTheFirstVersionIsReadAndKeptInto) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(19);
  const KeptPicture old = Picture(random, 7, "/pics/Resource.qrb");
  WriteBytes(scratch.Path("Resource.qrb"), resource_test::ResourceFileBytes({old.record}));
  const std::string line = old.time + "\t/pics/Resource.qrb\t7\tload\t" +
                           resource::RecordFingerprint(old.record) + "\n";
  WriteBytes(scratch.Path("index.txt"), std::vector<uint8_t>(line.begin(), line.end()));
  EXPECT_EQ(Summary(folder), std::vector<std::string>{"load::7"});

  ASSERT_FALSE(resource::KeepStanding(folder, Standing(random, "a", 3)).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"load::7", "unsaved:a:3"}));
  const std::vector<uint8_t> index = ReadBytes(scratch.Path("index.txt"));
  EXPECT_EQ(std::string(index.begin(), index.end()).rfind(resource::kKeptIndexMarker, 0), 0u);
}

// The first version's folder stopped between its two renames: the newest
// record has no line yet. It is still that folder.
TEST(KeptPictures, AFirstVersionFolderMayLackTheNewestLine) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(47);
  const KeptPicture old = Picture(random, 7, "/pics/Resource.qrb");
  const KeptPicture newest = Picture(random, 8, "/pics/Resource.qrb");
  WriteBytes(scratch.Path("Resource.qrb"), resource_test::ResourceFileBytes({old.record, newest.record}));
  const std::string line = old.time + "\t/pics/Resource.qrb\t7\tload\t" +
                           resource::RecordFingerprint(old.record) + "\n";
  WriteBytes(scratch.Path("index.txt"), TextBytes(line));
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"load::7", "::?"}));
  ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 9, "/f")).has_value());
  EXPECT_EQ(Summary(folder), (std::vector<std::string>{"load::7", "::?", "load::9"}));
}

// Four keepers at once, each keeping its own pictures: the lock lets one
// change the folder at a time, so every picture is there once.
TEST(KeptPictures, KeepersAtOnceKeepEveryPicture) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  constexpr int kKeepers = 4;
  constexpr int kEach = 8;
  std::vector<std::string> problems(kKeepers);
  std::vector<std::thread> keepers;
  for (int k = 0; k < kKeepers; ++k) {
    keepers.emplace_back([&, k] {
      std::mt19937 random(100 + k);
      for (int n = 0; n < kEach && problems[k].empty(); ++n) {
        const auto number = static_cast<uint16_t>(k * kEach + n);
        if (auto why = resource::KeepPicture(folder, Picture(random, number, "/f"))) {
          problems[k] = *why;
        }
      }
    });
  }
  for (std::thread& keeper : keepers) keeper.join();
  for (const std::string& problem : problems) EXPECT_EQ(problem, "");
  std::vector<uint16_t> numbers;
  for (const KeptPicture& picture : ReadBack(folder)) {
    ASSERT_TRUE(picture.indexed);
    numbers.push_back(*picture.picture);
  }
  std::sort(numbers.begin(), numbers.end());
  std::vector<uint16_t> expected(kKeepers * kEach);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(numbers, expected);
}

// A lock held by another run for a while: the keep waits for it.
TEST(KeptPictures, AKeepWaitsForTheLock) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  const int held = ::open(scratch.Path("lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::mt19937 random(23);
  const KeptPicture picture = Picture(random, 1, "/f");
  std::optional<std::string> problem;
  std::thread keeper([&] { problem = resource::KeepPicture(folder, picture); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ::close(held);
  keeper.join();
  EXPECT_FALSE(problem.has_value()) << *problem;
  EXPECT_EQ(ReadBack(folder).size(), 1u);
}

// The files of a folder, by name, with their bytes.
std::map<std::string, std::vector<uint8_t>> FolderFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

// A folder named as the recovery folder that is not one: someone's own
// pictures and notes, an index of any other text. It is never read as kept
// pictures nor changed, not even by a lock file, and each call says why.
TEST(KeptPictures, AFolderWithoutTheRecoveryMarkIsLeftAlone) {
  std::mt19937 random(29);
  const std::vector<uint8_t> own =
      resource_test::ResourceFileBytes({resource_test::RandomRecord(random), resource_test::RandomRecord(random)});
  const KeptPicture one = Picture(random, 0, "/f");
  const std::string firstVersionLine =
      one.time + "\t/f\t0\tload\t" + resource::RecordFingerprint(one.record) + "\n";
  struct Case {
    const char* what;
    std::vector<uint8_t> records;  // empty: no Resource.qrb
    std::string index;             // empty: no index.txt
  };
  const Case cases[] = {
      {"a resource file alone", own, ""},
      {"a resource file and notes", own, "my notes\n"},
      {"notes alone", {}, "my notes\n"},
      {"index lines that go with no record", own, firstVersionLine + firstVersionLine},
      {"index lines and a file too long", resource_test::ResourceFileBytes(std::vector<resource::ImageRecord>(
                                              152, one.record)),
       firstVersionLine},
      {"the mark not on the first line", own, "x\n" + std::string(resource::kKeptIndexMarker) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    const std::string folder = scratch.Root().string();
    if (!c.records.empty()) WriteBytes(scratch.Path("Resource.qrb"), c.records);
    if (!c.index.empty()) WriteBytes(scratch.Path("index.txt"), TextBytes(c.index));
    const auto before = FolderFiles(scratch.Root());

    std::vector<KeptPicture> kept;
    const auto unread = resource::ReadKeptPictures(folder, kept);
    ASSERT_TRUE(unread.has_value());
    EXPECT_NE(unread->find("is not a recovery folder"), std::string::npos) << *unread;
    EXPECT_TRUE(kept.empty());
    for (const auto& change : {
             resource::KeepPicture(folder, Picture(random, 1, "/f")),
             resource::KeepStanding(folder, Standing(random, "a", 1)),
             resource::SettleStanding(folder, Picture(random, 1, "/f")),
             resource::RemoveStanding(folder, "a", "/pics/Resource.qrb", 1),
         }) {
      ASSERT_TRUE(change.has_value());
      EXPECT_EQ(*change, *unread);
    }
    EXPECT_EQ(FolderFiles(scratch.Root()), before);
  }
}

// A marked folder holding more than a recovery folder ever does is
// damaged: reading it says so in one line, and a keep moves its two files
// aside, whole, and starts afresh with the picture, saying so.
TEST(KeptPictures, ADamagedFolderIsMovedAsideAndThePictureKept) {
  std::mt19937 random(31);
  const std::string mark = std::string(resource::kKeptIndexMarker) + "\n";
  const KeptPicture one = Picture(random, 0, "/f");
  const std::string line =
      one.time + "\t/f\t0\tload\t" + resource::RecordFingerprint(one.record) + "\t-\n";
  std::string manyLines = mark;
  for (int n = 0; n < 154; ++n) manyLines += line;
  struct Case {
    const char* what;
    std::vector<uint8_t> records;
    std::string index;
    uint64_t sparseSize;  // the resource file made this long, holes and all
    const char* damage;
  };
  const Case cases[] = {
      {"153 records", resource_test::ResourceFileBytes(std::vector<resource::ImageRecord>(153, one.record)),
       mark + line, 0, "more than 152 pictures"},
      {"a 64 MB resource file", {}, mark, uint64_t{64} << 20, "more than 152 pictures"},
      {"154 lines", resource_test::ResourceFileBytes({one.record}), manyLines, 0, "more than 153 lines"},
      {"a 3 MB line", resource_test::ResourceFileBytes({one.record}), mark + std::string(3u << 20, 'x'), 0,
       "too long"},
      {"a line that is none", resource_test::ResourceFileBytes({one.record}), mark + line + "x\n", 0,
       "no index lines"},
      {"a line of seven fields", resource_test::ResourceFileBytes({one.record}),
       mark + line.substr(0, line.size() - 1) + "\tmore\n", 0, "no index lines"},
      {"a record cut short", std::vector<uint8_t>(100, 1), mark, 0, "ends inside a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    const std::string folder = scratch.Root().string();
    WriteBytes(scratch.Path("Resource.qrb"), c.records);
    if (c.sparseSize > 0) std::filesystem::resize_file(scratch.Path("Resource.qrb"), c.sparseSize);
    WriteBytes(scratch.Path("index.txt"), TextBytes(c.index));
    const std::vector<uint8_t> records = c.sparseSize > 0 ? std::vector<uint8_t>() : c.records;

    std::vector<KeptPicture> kept;
    const auto unread = resource::ReadKeptPictures(folder, kept);
    ASSERT_TRUE(unread.has_value());
    EXPECT_NE(unread->find("is a damaged recovery folder"), std::string::npos) << *unread;
    EXPECT_NE(unread->find(c.damage), std::string::npos) << *unread;
    EXPECT_EQ(unread->find('\n'), std::string::npos);
    EXPECT_TRUE(resource::RemoveStanding(folder, "a", "/f", 0).has_value());

    std::string notice;
    const KeptPicture picture = Picture(random, 5, "/f");
    ASSERT_FALSE(resource::KeepPicture(folder, picture, &notice).has_value());
    EXPECT_NE(notice.find("Resource.qrb.damaged and index.txt.damaged"), std::string::npos)
        << notice;
    if (c.sparseSize == 0) {
      EXPECT_EQ(ReadBytes(scratch.Path("Resource.qrb.damaged")), records);
    }
    EXPECT_EQ(ReadBytes(scratch.Path("index.txt.damaged")), TextBytes(c.index));
    ASSERT_EQ(ReadBack(folder).size(), 1u);
    EXPECT_EQ(ReadBack(folder)[0].record.bytes, picture.record.bytes);
    ASSERT_FALSE(resource::KeepPicture(folder, picture, &notice).has_value());
    EXPECT_EQ(notice, "");

    // Damaged again: the first files moved aside stay, the new ones go
    // beside them.
    WriteBytes(scratch.Path("Resource.qrb"), c.records);
    if (c.sparseSize > 0) std::filesystem::resize_file(scratch.Path("Resource.qrb"), c.sparseSize);
    WriteBytes(scratch.Path("index.txt"), TextBytes(c.index));
    ASSERT_FALSE(resource::KeepPicture(folder, picture, &notice).has_value());
    EXPECT_NE(notice.find("Resource.qrb.damaged-2 and index.txt.damaged-2"), std::string::npos)
        << notice;
    EXPECT_EQ(ReadBytes(scratch.Path("index.txt.damaged")), TextBytes(c.index));
    EXPECT_EQ(ReadBytes(scratch.Path("index.txt.damaged-2")), TextBytes(c.index));
    EXPECT_EQ(ReadBack(folder).size(), 1u);
  }
}

// A lock file that cannot be opened (a folder of that name, or a link,
// which is never followed): the keep is refused and changes nothing.
TEST(KeptPictures, AKeepIsRefusedWithoutTheLock) {
  std::mt19937 random(59);
  const KeptPicture first = Picture(random, 1, "/f");
  const KeptPicture second = Picture(random, 2, "/f");
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "a folder");
    ScratchDirectory scratch;
    const std::string folder = scratch.Path("kept").string();
    ASSERT_FALSE(resource::KeepPicture(folder, first).has_value());
    std::filesystem::remove(folder + "/lock");
    if (link) {
      WriteBytes(scratch.Path("elsewhere"), {});
      std::filesystem::create_symlink(scratch.Path("elsewhere"), folder + "/lock");
    } else {
      std::filesystem::create_directory(folder + "/lock");
    }
    const std::vector<uint8_t> records = ReadBytes(folder + "/Resource.qrb");
    const std::vector<uint8_t> index = ReadBytes(folder + "/index.txt");
    const auto problem = resource::KeepPicture(folder, second);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("cannot lock"), std::string::npos) << *problem;
    EXPECT_EQ(ReadBytes(folder + "/Resource.qrb"), records);
    EXPECT_EQ(ReadBytes(folder + "/index.txt"), index);
  }
}

// A stopped keep's temporaries, or links put in their place: the next
// change that writes the files anew (here a kept picture taken out)
// replaces them, never writing through a link.
TEST(KeptPictures, LeftoverNewFilesAreReplacedNotFollowed) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Path("kept").string();
  std::mt19937 random(37);
  const KeptPicture first = Picture(random, 1, "/f");
  ASSERT_FALSE(resource::KeepPicture(folder, first).has_value());
  ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 2, "/f")).has_value());
  WriteBytes(scratch.Path("victim"), {7, 7, 7});
  std::filesystem::create_symlink(scratch.Path("victim"), folder + "/Resource.qrb.new");
  WriteBytes(folder + "/index.txt.new", {1, 2});
  ASSERT_FALSE(resource::DropKeptPicture(folder, 0, first.record).has_value());
  EXPECT_EQ(ReadBack(folder).size(), 1u);
  EXPECT_EQ(ReadBytes(scratch.Path("victim")), (std::vector<uint8_t>{7, 7, 7}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder + "/Resource.qrb.new")));
  EXPECT_FALSE(std::filesystem::exists(folder + "/index.txt.new"));
}

// A keep whose write fails (the file size limit, in a child process) says
// why and leaves the folder as it was, without a new file.
TEST(KeptPictures, AFailedKeepLeavesNoNewFile) {
  ScratchDirectory scratch;
  const std::string folder = scratch.Root().string();
  std::mt19937 random(41);
  ASSERT_FALSE(resource::KeepPicture(folder, Picture(random, 1, "/f")).has_value());
  const auto before = FolderFiles(scratch.Root());
  const KeptPicture picture = Picture(random, 2, "/f");
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{resource::kImageRecordSize, resource::kImageRecordSize};
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto problem = resource::KeepPicture(folder, picture);
    _exit(problem && problem->find("Resource.qrb") != std::string::npos ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(FolderFiles(scratch.Root()), before);
}

}  // namespace
