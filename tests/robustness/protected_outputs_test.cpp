// Outputs that name the resource file or a recovery folder's files are
// refused, and every output is made anew: a link at its name is replaced,
// never written through, and a file with other names keeps its bytes.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "resource/recovery/kept_index.h"
#include "tests/robustness/program_run.h"
#include "tests/robustness/record_fixtures.h"
#include "tests/support/program_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBeingWorkedOn = "it is the resource file being worked on";
constexpr const char* kInRecoveryFolder = "it is in the recovery folder of kept pictures";

// A folder with pr/Resource.qrb, a hard link to it (link.qrb), a symbolic
// link to it (sym.qrb) and an empty recovery folder rec/.
class ProtectedOutputsTest : public ::testing::Test {
 protected:
  ProtectedOutputsTest() : original_(robustness::NoisySampleFile()) {
    fs::create_directory(dir_.Path("pr"));
    fs::create_directory(dir_.Path("rec"));
    robustness::WriteBytes(ResourcePath(), original_);
    fs::create_hard_link(ResourcePath(), dir_.Path("link.qrb"));
    fs::create_symlink("pr/Resource.qrb", dir_.Path("sym.qrb"));
  }

  fs::path ResourcePath() const { return dir_.Path("pr/Resource.qrb"); }

  robustness::HeadlessResult Run(const char* program, const std::string& script,
                                std::vector<std::pair<std::string, std::string>> environment) {
    robustness::HeadlessRun run;
    run.program = program;
    run.arguments = {"pr"};
    run.script = script;
    run.directory = dir_.Root();
    run.timeoutSeconds = 120;
    run.environment = std::move(environment);
    return robustness::RunHeadless(run);
  }

  // The resource file and its names as they were, and no new file beside
  // them left over from a write.
  void ExpectUntouched() const {
    EXPECT_TRUE(robustness::ReadBytes(ResourcePath()) == original_);
    EXPECT_TRUE(fs::equivalent(ResourcePath(), dir_.Path("link.qrb")));
    EXPECT_TRUE(fs::is_symlink(dir_.Path("sym.qrb")));
    for (const auto& entry : fs::recursive_directory_iterator(dir_.Root())) {
      EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    }
    EXPECT_TRUE(fs::is_empty(dir_.Path("rec")));
  }

  robustness::ScratchDirectory dir_;
  std::vector<uint8_t> original_;
};

// A setting that names a protected file is a bad setting once the file is
// open: one line, exit code 2, the file as it was.
TEST_F(ProtectedOutputsTest, SettingsNamingThemAreBadSettings) {
  const std::string resource = ResourcePath().string();
  struct Case {
    const char* name;
    const char* program;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"the editor's recording into its own file", QRB_EDITQRB_PATH, {{"QRB_RECORD", resource}},
       "QRB_RECORD: cannot write '" + resource + "': " + kBeingWorkedOn},
      {"the viewer's dump into a hard link of its file", QRB_KABOOMER_PATH, {{"QRB_DUMP", "link.qrb"}},
       std::string("QRB_DUMP: cannot write 'link.qrb': ") + kBeingWorkedOn},
      {"the viewer's recording through a symbolic link", QRB_KABOOMER_PATH,
       {{"QRB_RECORD", "sym.qrb"}},
       std::string("QRB_RECORD: cannot write 'sym.qrb': ") + kBeingWorkedOn},
      {"the editor's dump into the recovery folder's file", QRB_EDITQRB_PATH,
       {{"QRB_RECOVERY", dir_.Path("rec").string()}, {"QRB_DUMP", "rec/Resource.qrb"}},
       "QRB_DUMP: cannot write 'rec/Resource.qrb': it is in the recovery folder of kept pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const robustness::HeadlessResult result = Run(c.program, "wait 50\nkey Q\n", c.environment);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.errors, c.line + "\n");
    ExpectUntouched();
  }
}

// The script's outputs that name the file fail as writes do: a line each,
// and the program goes on.
TEST_F(ProtectedOutputsTest, ScriptOutputsNamingThemFail) {
  const robustness::HeadlessResult result =
      Run(QRB_EDITQRB_PATH,
          "wait 50\nshot link.qrb\ndump pr/Resource.qrb\ntitle sym.qrb\nrecord start "
          "link.qrb\nwait 2\nrecord stop\ndump rec/x.dump\nkey Q\n",
          {{"QRB_RECOVERY", dir_.Path("rec").string()}});
  EXPECT_EQ(result.exitCode, 0);
  const std::string because = std::string("': ") + kBeingWorkedOn + "\n";
  EXPECT_EQ(result.errors, "QRB_INPUT: line 2: cannot write 'link.qrb" + because +
                               "QRB_INPUT: line 3: cannot write 'pr/Resource.qrb" + because +
                               "QRB_INPUT: line 4: cannot write 'sym.qrb" + because +
                               "QRB_INPUT: line 5: cannot write 'link.qrb" + because +
                               "QRB_INPUT: line 8: cannot write 'rec/x.dump': it is in the "
                               "recovery folder of kept pictures\n");
  ExpectUntouched();
}

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::vector<uint8_t>> FolderContents(const fs::path& folder) {
  std::map<std::string, std::vector<uint8_t>> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = robustness::ReadBytes(entry.path());
  }
  return contents;
}

// Two kept folders with their pictures: the default one under
// XDG_STATE_HOME, whose index has lost its mark, so that only its place
// makes it a recovery folder, and one elsewhere that only its index's mark
// makes one. Every program's outputs stay out of both, whatever
// QRB_RECOVERY says.
class RecoveryFolderOutputsTest : public ProtectedOutputsTest {
 protected:
  RecoveryFolderOutputsTest() { MakeFolders(); }

  // Both folders as they were before any run.
  void MakeFolders() {
    Keep(kDefaultFolder, "damaged index\n");
    Keep(kElsewhere, std::string(resource::kKeptIndexMarker) + "\nkept line\n");
  }

  void Keep(const char* folder, const std::string& index) {
    fs::remove_all(dir_.Path(folder));
    fs::create_directories(dir_.Path(folder));
    robustness::WriteBytes(dir_.Path(folder) / "Resource.qrb", original_);
    robustness::WriteBytes(dir_.Path(folder) / "index.txt",
                           std::vector<uint8_t>(index.begin(), index.end()));
  }

  static constexpr const char* kDefaultFolder = "state/EditQRB/recovery";
  static constexpr const char* kElsewhere = "old/kept";
};

TEST_F(RecoveryFolderOutputsTest, OutputsIntoThemAreRefusedByEveryProgram) {
  struct Program {
    const char* name;
    const char* path;
    std::string recovery;  // QRB_RECOVERY; unset when empty
  };
  const std::vector<Program> programs = {
      {"the editor keeping nothing", QRB_EDITQRB_PATH, "off"},
      {"the editor keeping elsewhere", QRB_EDITQRB_PATH, dir_.Path("rec").string()},
      {"the viewer", QRB_KABOOMER_PATH, ""},
  };
  struct Output {
    const char* setting;  // the variable naming the file, or null for a script's line
    const char* command;  // the script's command before the file's name
  };
  const Output outputs[] = {{"QRB_DUMP", nullptr},  {"QRB_RECORD", nullptr},
                            {nullptr, "dump"},      {nullptr, "shot"},
                            {nullptr, "title"},     {nullptr, "record start"}};
  const char* const names[] = {"Resource.qrb", "index.txt", "new.out"};
  const auto defaultBefore = FolderContents(dir_.Path(kDefaultFolder));
  const auto elsewhereBefore = FolderContents(dir_.Path(kElsewhere));
  size_t run = 0;
  for (const Program& program : programs) {
    for (const Output& output : outputs) {
      for (const char* folder : {kDefaultFolder, kElsewhere}) {
        const std::string file = std::string(folder) + "/" + names[run++ % 3];
        SCOPED_TRACE(std::string(program.name) + ", " +
                     (output.setting ? output.setting : output.command) + " " + file);
        std::vector<std::pair<std::string, std::string>> environment = {
            {"XDG_STATE_HOME", dir_.Path("state").string()}, {"QRB_RECOVERY", program.recovery}};
        std::string script = "wait 20\n";
        std::string line;
        if (output.setting) {
          environment.emplace_back(output.setting, file);
          line = std::string(output.setting) + ": cannot write '" + file + "': ";
        } else {
          script += std::string(output.command) + " " + file + "\nwait 2\n";
          if (std::string(output.command) == "record start") script += "record stop\n";
          line = "QRB_INPUT: line 2: cannot write '" + file + "': ";
        }
        MakeFolders();
        const robustness::HeadlessResult result =
            Run(program.path, script + "key Q\nwait 100\nkey Q\n", environment);
        EXPECT_EQ(result.exitCode, output.setting ? 2 : 0);
        EXPECT_EQ(result.errors, line + kInRecoveryFolder + "\n");
        EXPECT_TRUE(FolderContents(dir_.Path(kDefaultFolder)) == defaultBefore);
        EXPECT_TRUE(FolderContents(dir_.Path(kElsewhere)) == elsewhereBefore);
        ExpectUntouched();
      }
    }
  }
}

// A hard link at an output's name keeps its bytes under its other name; a
// symbolic link is replaced by the file, its target left as it was.
TEST_F(ProtectedOutputsTest, OutputsAreMadeAnew) {
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  for (const char* name : {"kept.dump", "kept.gif", "target.png", "target.txt"}) {
    robustness::WriteBytes(dir_.Path(name), old);
  }
  fs::create_hard_link(dir_.Path("kept.dump"), dir_.Path("out.dump"));
  fs::create_hard_link(dir_.Path("kept.gif"), dir_.Path("run.gif"));
  fs::create_symlink("target.png", dir_.Path("shot.png"));
  fs::create_symlink("target.txt", dir_.Path("title.txt"));
  const robustness::HeadlessResult result =
      Run(QRB_EDITQRB_PATH, "wait 50\ndump out.dump\nshot shot.png\ntitle title.txt\nkey Q\n",
          {{"QRB_RECORD", "run.gif"}});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  for (const char* name : {"kept.dump", "kept.gif", "target.png", "target.txt"}) {
    EXPECT_TRUE(robustness::ReadBytes(dir_.Path(name)) == old) << name;
  }
  EXPECT_EQ(fs::file_size(dir_.Path("out.dump")), 64768u);
  EXPECT_EQ(fs::hard_link_count(dir_.Path("out.dump")), 1u);
  const std::vector<uint8_t> gif = robustness::ReadBytes(dir_.Path("run.gif"));
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
  for (const char* name : {"shot.png", "title.txt"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_.Path(name)))) << name;
  }
  EXPECT_EQ(robustness::ReadBytes(dir_.Path("title.txt")).back(), '\n');
  ExpectUntouched();
}

}  // namespace
