// What export and sheet do with what stands at their output path: they write
// a new file or, with --force, replace a regular one; they refuse anything
// else, the resource file being read included, and then leave the folder
// exactly as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/qrb/qrb_test_support.h"
#include "tools/qrb/files/output_file.h"
#include "tools/qrb/png/png_file.h"

namespace {

using qrb_test::RunTool;
using qrb_test::TempDir;

struct TargetFixture {
  TempDir dir;
  std::string resource = dir.file("Resource.qrb");
  TargetFixture() {
    qrb_test::WriteBytes(resource, qrb_test::ResourceFileBytes(qrb_test::HandMadeRecords()));
    qrb_test::WriteBytes(dir.file("victim"), {4, 5, 6});
  }
};

// The arguments of each writing command with the output path.
std::vector<std::vector<std::string>> WritingCommands(const std::string& resource,
                                                      const std::string& out) {
  return {{"export", resource, "1", out}, {"sheet", resource, out}};
}

TEST(QrbOutputTarget, RefusesWhatItMustNotReplace) {
  struct Case {
    const char* name;
    // Makes what stands at the target; returns the target.
    std::function<std::string(const TargetFixture&)> arrange;
    bool force;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"an existing file", [](const TargetFixture& f) {
         qrb_test::WriteBytes(f.dir.file("out.png"), {1, 2, 3});
         return f.dir.file("out.png");
       },
       false, ": it already exists and is left as it is (--force replaces it)"},
      {"a link to a file", [](const TargetFixture& f) {
         std::filesystem::create_symlink("victim", f.dir.file("out.png"));
         return f.dir.file("out.png");
       },
       true, ": it is a symbolic link, and qrb never writes through one"},
      {"a link to nothing", [](const TargetFixture& f) {
         std::filesystem::create_symlink("nothing.png", f.dir.file("out.png"));
         return f.dir.file("out.png");
       },
       false, ": it is a symbolic link"},
      {"a FIFO", [](const TargetFixture& f) {
         EXPECT_EQ(mkfifo(f.dir.file("out.png").c_str(), 0666), 0);
         return f.dir.file("out.png");
       },
       true, ": it is not a regular file"},
      {"a folder", [](const TargetFixture& f) {
         std::filesystem::create_directory(f.dir.file("out.png"));
         return f.dir.file("out.png");
       },
       true, ": it is not a regular file"},
      {"a device", [](const TargetFixture&) { return std::string("/dev/full"); }, true,
       ": it is not a regular file"},
      {"the resource file", [](const TargetFixture& f) { return f.resource; }, true,
       ": it is the resource file being read"},
      {"a hard link to the resource file", [](const TargetFixture& f) {
         EXPECT_EQ(link(f.resource.c_str(), f.dir.file("out.png").c_str()), 0);
         return f.dir.file("out.png");
       },
       true, ": it is the resource file being read"},
  };
  for (const Case& c : cases) {
    TargetFixture fixture;
    const std::string target = c.arrange(fixture);
    const qrb_test::FolderContents before = qrb_test::ReadFolder(fixture.dir.path());
    for (std::vector<std::string> arguments : WritingCommands(fixture.resource, target)) {
      if (c.force) arguments.push_back("--force");
      SCOPED_TRACE(std::string(c.name) + ": " + testing::PrintToString(arguments));
      auto run = RunTool(arguments);
      EXPECT_FALSE(run.timedOut);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find("cannot write " + target + c.message), std::string::npos) << run.err;
      EXPECT_TRUE(qrb_test::ReadFolder(fixture.dir.path()) == before) << "the folder changed";
    }
  }
  struct stat device {};
  EXPECT_EQ(stat("/dev/full", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
}

TEST(QrbOutputTarget, ForceReplacesAFileWhole) {
  TargetFixture fixture;
  const std::string target = fixture.dir.file("out.png");
  for (std::vector<std::string> arguments : WritingCommands(fixture.resource, target)) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    qrb_test::WriteBytes(target, {1, 2, 3});
    arguments.push_back("--force");
    auto run = RunTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    qrb::PngImage image;
    EXPECT_EQ(qrb::ReadPng(target, 4096, 4096, image), "");
    // Nothing else in the folder: no file left over from the writing.
    EXPECT_EQ(qrb_test::ReadFolder(fixture.dir.path()).size(), 3u);
  }
}

// --all looks at every name before it writes the first, so a link among
// them stops the run with nothing written.
TEST(QrbOutputTarget, ExportAllRefusesALinkAmongItsNames) {
  TargetFixture fixture;
  auto records = qrb_test::HandMadeRecords();
  records.insert(records.end(), records.begin(), records.end());
  records.insert(records.end(), records.begin(), records.begin() + 1);
  qrb_test::WriteBytes(fixture.resource, qrb_test::ResourceFileBytes(records));
  const std::string folder = fixture.dir.file("pictures");
  std::filesystem::create_directory(folder);
  std::filesystem::create_symlink("../victim", folder + "/005.png");
  const qrb_test::FolderContents before = qrb_test::ReadFolder(fixture.dir.path());
  for (bool force : {false, true}) {
    std::vector<std::string> arguments = {"export", fixture.resource, "--all", folder};
    if (force) arguments.push_back("--force");
    auto run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot write " + folder + "/005.png: it is a symbolic link"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(qrb_test::ReadFolder(fixture.dir.path()) == before) << "the folder changed";
  }
}

}  // namespace

namespace {

// A new file left by a run that was killed is removed by the next write in
// its folder, by export --all and a sheet of several too, which look at the
// folder once; one whose run goes on, or that a run holds locked, stays, as
// does anything else of a similar name.
TEST(QrbOutputTarget, LeftoverNewFilesOfEndedRunsAreRemoved) {
  TempDir source;
  const std::string resource = source.file("Resource.qrb");
  qrb_test::WriteBytes(resource, qrb_test::Bytes(21 * 5537, 0));
  const std::vector<std::function<std::vector<std::string>(const TempDir&)>> commands = {
      [](const TempDir& dir) -> std::vector<std::string> {
        return {"new", dir.file("Resource.qrb"), "--records", "1"};
      },
      [&](const TempDir& dir) -> std::vector<std::string> {
        return {"export", resource, "--all", dir.path()};
      },
      [&](const TempDir& dir) -> std::vector<std::string> {
        return {"sheet", resource, dir.file("sheet.png"), "--scale", "16"};
      },
  };
  for (const auto& command : commands) {
    TempDir dir;
    SCOPED_TRACE(testing::PrintToString(command(dir)));
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended);
    const std::string running = std::to_string(getpid());
    const std::vector<std::string> removed = {".qrb-" + gone + "-0.part",
                                              ".qrb-" + gone + "-12.part"};
    const std::vector<std::string> kept = {
        ".qrb-" + running + "-0.part", ".qrb-" + gone + "-1.part", ".qrb-" + gone + "-0.part.old",
        ".qrb-" + gone + "x-0.part", "qrb-" + gone + "-0.part"};
    for (const auto& names : {removed, kept}) {
      for (const std::string& name : names) qrb_test::WriteBytes(dir.file(name), {1});
    }
    const int locked = open(dir.file(kept[1]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(locked, LOCK_EX), 0);

    const auto run = RunTool(command(dir));
    close(locked);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& name : removed) {
      EXPECT_FALSE(qrb_test::FileExists(dir.file(name))) << name;
    }
    for (const std::string& name : kept) EXPECT_TRUE(qrb_test::FileExists(dir.file(name))) << name;
  }
}

}  // namespace

namespace {

// What stands at the target is looked at again once the new file is whole:
// a symbolic link made there during the write is refused, with --force's
// replacing too, and stays as it is; the new file is removed.
TEST(QrbOutputTarget, ALinkMadeDuringTheWriteIsRefused) {
  for (const bool replace : {true, false}) {
    SCOPED_TRACE(replace ? "replacing allowed" : "no replacing");
    TempDir dir;
    qrb_test::WriteBytes(dir.file("victim"), {4, 5, 6});
    const std::string target = dir.file("out.png");
    const std::string problem =
        qrb::WriteOutputFile(target, {.replace = replace}, [&](std::FILE* file) {
          std::filesystem::create_symlink("victim", target);
          return std::fputs("new", file) >= 0 ? std::string() : std::string("fputs");
        });
    EXPECT_EQ(problem, "it is a symbolic link, and qrb never writes through one");
    EXPECT_TRUE(std::filesystem::is_symlink(target));
    EXPECT_TRUE(qrb_test::ReadBytes(dir.file("victim")) == qrb_test::Bytes({4, 5, 6}));
    const auto entries = std::filesystem::directory_iterator(dir.path());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 2) << "a new file was left";
  }
}

}  // namespace
