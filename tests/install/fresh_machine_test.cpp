// The scripts as they start on a fresh machine: the Debian packages each
// installs come from packages.txt alone, each new tree is made for Ninja,
// run.sh without a display says how else to see the programs, and it keeps
// the user's own file in one place whichever tree it builds.
// dpkg-query, apt-get, id and cmake are stand-ins on the PATH, so nothing is
// installed or built.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "installed_tree.h"

namespace install_test {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = QRB_SOURCE_DIR;

// The packages of the groups in packages.txt, each once, in the file's order.
std::vector<std::string> PackagesOf(const std::vector<std::string>& groups) {
  std::map<std::string, std::vector<std::string>> byGroup;
  std::vector<std::string> order;
  std::istringstream lines(ReadText(kSources / "packages.txt"));
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find('#'));
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::istringstream words(line.substr(colon + 1));
    for (std::string word; words >> word;) byGroup[line.substr(0, colon)].push_back(word);
  }
  std::vector<std::string> packages;
  for (const std::string& group : groups) {
    EXPECT_TRUE(byGroup.contains(group)) << group;
    for (const std::string& package : byGroup[group]) {
      if (std::find(packages.begin(), packages.end(), package) == packages.end()) {
        packages.push_back(package);
      }
    }
  }
  return packages;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// A machine where the packages named in `installed` are installed, the user
// is root or not, and apt-get and cmake only note how they were called.
class FreshMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Fake());
    fs::create_directories(scratch_.Path("tmp"));
    StandIn("dpkg-query",
            "for package; do :; done\n"
            "grep -qxF -- \"$package\" \"$FAKE_INSTALLED\" || exit 1\n"
            "echo 'install ok installed'\n");
    StandIn("id", "echo \"$FAKE_UID\"\n");
    // apt-get updates, then fails to install, which stops the script.
    StandIn("apt-get",
            "echo \"$*\" >>\"$FAKE_LOG/apt-get\"\necho \"apt-get says $1\"\n[ \"$1\" = update ]\n");
    // cmake stops the script at its call number FAKE_CMAKE_CALLS (the first
    // unless told).
    StandIn("cmake",
            "echo \"$*\" >>\"$FAKE_LOG/cmake\"\n"
            "[ \"$(wc -l <\"$FAKE_LOG/cmake\")\" -lt \"${FAKE_CMAKE_CALLS:-1}\" ] || exit 97\n");
    ForgetCalls();
    Installed({});
  }

  fs::path Fake() const { return scratch_.Path("fake"); }
  fs::path Log() const { return scratch_.Path("log"); }

  void StandIn(const std::string& name, const std::string& body) const {
    std::ofstream(Fake() / name) << "#!/bin/sh\n" << body;
    fs::permissions(Fake() / name, fs::perms::owner_all);
  }

  void ForgetCalls() const {
    fs::remove_all(Log());
    fs::create_directories(Log());
  }

  void Installed(const std::vector<std::string>& packages) const {
    std::ofstream list(scratch_.Path("installed"));
    for (const std::string& package : packages) list << package << '\n';
  }

  // What the stand-in noted, one call a line.
  std::string Calls(const std::string& program) const { return ReadText(Log() / program); }

  // The scripts at the top, what they source and ask, and the presets
  // copied into a tree of their own, so that its build/ is as this test
  // makes it.
  fs::path CopiedTree() const {
    const fs::path tree = scratch_.Path("tree");
    fs::create_directories(tree / "scripts" / "lib");
    for (const char* file : {"run.sh", "test.sh", "web.sh", "scripts/packages.sh",
                             "scripts/lib/build.sh", "packages.txt", "CMakePresets.json"}) {
      fs::copy_file(kSources / file, tree / file);
    }
    return tree;
  }

  Outcome Run(const fs::path& script, bool root,
              const std::map<std::string, std::string>& more = {},
              const std::vector<std::string>& arguments = {}) const {
    Command command{{script.string()}, {}, scratch_.Root()};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    command.setting = {{"PATH", Fake().string() + ":/usr/bin:/bin"},
                       {"FAKE_INSTALLED", scratch_.Path("installed").string()},
                       {"FAKE_LOG", Log().string()},
                       {"FAKE_UID", root ? "0" : "1000"},
                       {"DISPLAY", ":7"},
                       {"RUN_BUILD", ""},
                       {"TMPDIR", scratch_.Path("tmp").string()},
                       {"HOME", scratch_.Path("home").string()},
                       {"XDG_DATA_HOME", scratch_.Path("data").string()}};
    for (const auto& [name, value] : more) command.setting[name] = value;
    return RunCommand(command);
  }

  ScratchDirectory scratch_;
};

// Every script but the package check itself and the sourced ones of
// scripts/lib/, with the groups it asks for.
struct ScriptCase {
  std::string script;  // its path in the sources
  std::vector<std::string> groups;
};
const std::vector<ScriptCase> kScripts = {
    {"run.sh", {"run"}},
    {"web.sh", {"web"}},
    {"test.sh", {"run", "test", "web"}},
    {"scripts/bench.sh", {"run", "test", "web"}},
    {"scripts/fuzz.sh", {"run", "test"}},
    {"scripts/fuzz-brief.sh", {"run", "test"}},
    {"scripts/make-images.sh", {"run"}},
    {"scripts/package.sh", {"run"}},
};

// The scripts of the sources: those at the top and under scripts/.
std::vector<fs::path> Scripts() {
  std::vector<fs::path> scripts;
  for (const fs::directory_entry& entry : fs::directory_iterator(kSources)) {
    if (entry.path().extension() == ".sh") scripts.push_back(entry.path());
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSources / "scripts")) {
    if (entry.path().extension() == ".sh") scripts.push_back(entry.path());
  }
  return scripts;
}

TEST_F(FreshMachine, EachScriptNamesItsMissingPackagesFromThePackageFile) {
  for (const ScriptCase& c : kScripts) {
    SCOPED_TRACE(c.script);
    const Outcome outcome = Run(kSources / c.script, false);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.errors, fs::path(c.script).filename().string() +
                                  ": missing Debian packages (install them as root): " +
                                  Joined(PackagesOf(c.groups)) + "\n");
  }
  EXPECT_EQ(Calls("apt-get"), "");
  EXPECT_EQ(Calls("cmake"), "") << "a script went on without its packages";
}

TEST_F(FreshMachine, AsRootEachScriptInstallsExactlyTheMissingOnesOfItsGroups) {
  for (const ScriptCase& c : kScripts) {
    SCOPED_TRACE(c.script);
    const std::vector<std::string> packages = PackagesOf(c.groups);
    ASSERT_GE(packages.size(), 2u);
    std::vector<std::string> missing(packages.begin() + 1, packages.end());
    Installed({packages.front()});
    ForgetCalls();
    const Outcome outcome = Run(kSources / c.script, true);
    EXPECT_NE(outcome.exitCode, 0) << "the stand-in apt-get fails to install";
    EXPECT_NE(outcome.output.find(fs::path(c.script).filename().string() + ": installing " +
                                  Joined(missing) + "\n"),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(Calls("apt-get"),
              "update -qq\ninstall -y -qq --no-install-recommends " + Joined(missing) + "\n");
    // apt's output goes to the log the script names, and is shown when it fails.
    EXPECT_EQ(outcome.output.find("apt-get says"), std::string::npos) << outcome.output;
    const std::string named = ": apt's output goes to ";
    const size_t at = outcome.output.find(named);
    ASSERT_NE(at, std::string::npos) << outcome.output;
    const size_t start = at + named.size();
    const fs::path log = outcome.output.substr(start, outcome.output.find('\n', start) - start);
    EXPECT_EQ(ReadText(log), "apt-get says update\napt-get says install\n");
    EXPECT_NE(outcome.errors.find("apt-get says update\napt-get says install\n"),
              std::string::npos)
        << outcome.errors;
    fs::remove(log);
  }
}

// No other script installs a package, each asks for its groups (it is in
// the table above), and docs/building.md says what each package of the file
// is for.
TEST_F(FreshMachine, OnlyThePackageFileListsPackages) {
  for (const fs::path& path : Scripts()) {
    const std::string name = path.lexically_relative(kSources).generic_string();
    if (name == "scripts/packages.sh") continue;
    SCOPED_TRACE(name);
    const std::string script = ReadText(path);
    EXPECT_EQ(script.find("apt-get"), std::string::npos);
    EXPECT_EQ(script.find("dpkg-query"), std::string::npos);
    const bool sourced = name.rfind("scripts/lib/", 0) == 0;
    const bool inTable = std::any_of(kScripts.begin(), kScripts.end(),
                                     [&](const ScriptCase& c) { return c.script == name; });
    EXPECT_NE(sourced, inTable) << "a script that runs asks for its packages; a sourced one not";
  }
  const std::string guide = ReadText(kSources / "docs/building.md");
  for (const std::string& package : PackagesOf({"run", "test", "web"})) {
    EXPECT_NE(guide.find("`" + package + "`"), std::string::npos) << package;
  }
}

TEST_F(FreshMachine, RunScriptBuildsTheProgramsAloneInItsOwnTreeUnlessBuildIsConfigured) {
  Installed(PackagesOf({"run"}));
  const fs::path tree = CopiedTree();
  Outcome outcome = Run(tree / "run.sh", false);
  EXPECT_EQ(outcome.exitCode, 97) << outcome.errors;
  EXPECT_EQ(Calls("cmake"), "-B " + (tree / "build-run").string() + " -G Ninja -S " +
                                tree.string() + " --preset run\n");

  // The tree ./test.sh configures is used as it is, with the jobs asked for.
  ForgetCalls();
  fs::create_directories(tree / "build");
  std::ofstream(tree / "build" / "CMakeCache.txt");
  outcome = Run(tree / "run.sh", false, {{"JOBS", "3"}});
  EXPECT_EQ(outcome.exitCode, 97) << outcome.errors;
  EXPECT_EQ(Calls("cmake"), "--build " + (tree / "build").string() + " -j3 --target EditQRB\n");
}

// Stand-ins for the programs of a build tree: qrb makes a sample file, and
// each program notes what it was given and the file it found, then saves a
// picture into it.
void StandInPrograms(const fs::path& tree) {
  fs::create_directories(tree / "bin");
  const std::map<std::string, std::string> programs = {
      {"qrb", "echo \"$*\" >>\"$FAKE_LOG/qrb\"\nmkdir -p \"$2\"\necho sample >\"$2/Resource.qrb\"\n"},
      {"EditQRB",
       "echo \"EditQRB $*\" >>\"$FAKE_LOG/opened\"\ncat \"$1/Resource.qrb\" >>\"$FAKE_LOG/found\"\n"
       "echo picture >>\"$1/Resource.qrb\"\n"},
      {"Kaboomer", "echo \"Kaboomer $*\" >>\"$FAKE_LOG/opened\"\n"},
  };
  for (const auto& [name, body] : programs) {
    std::ofstream(tree / "bin" / name) << "#!/bin/sh\n" << body;
    fs::permissions(tree / "bin" / name, fs::perms::owner_all);
  }
}

// A picture saved through one run is there in the next, after ./test.sh has
// made build/: both trees open the user's own file, the desktop starter's.
TEST_F(FreshMachine, RunScriptKeepsTheUsersOwnFileWhicheverTreeItBuilds) {
  Installed(PackagesOf({"run"}));
  struct Case {
    std::string name;
    std::string dataHome;  // XDG_DATA_HOME; empty for none
    fs::path own;          // where the file is kept
  };
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME", scratch_.Path("data").string(), scratch_.Path("data") / "EditQRB"},
      {"its default", "", scratch_.Path("home") / ".local/share/EditQRB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(scratch_.Path("tree"));
    const fs::path tree = CopiedTree();
    StandInPrograms(tree / "build-run");
    StandInPrograms(tree / "build");
    ForgetCalls();
    const std::map<std::string, std::string> setting = {{"FAKE_CMAKE_CALLS", "100"},
                                                        {"XDG_DATA_HOME", c.dataHome}};
    EXPECT_EQ(Run(tree / "run.sh", false, setting).exitCode, 0);
    std::ofstream(tree / "build" / "CMakeCache.txt");
    EXPECT_EQ(Run(tree / "run.sh", false, setting).exitCode, 0);
    EXPECT_EQ(Run(tree / "run.sh", false, setting, {"Kaboomer", "7"}).exitCode, 0);

    EXPECT_EQ(Calls("qrb"), "sample " + c.own.string() + "\n") << "made once, never again";
    EXPECT_EQ(Calls("opened"), "EditQRB " + c.own.string() + "\nEditQRB " + c.own.string() +
                                   "\nKaboomer " + c.own.string() + " 7\n");
    EXPECT_EQ(Calls("found"), "sample\nsample\npicture\n") << "the second run lost the picture";
    EXPECT_EQ(ReadText(c.own / "Resource.qrb"), "sample\npicture\npicture\n");
  }
}

// The file an earlier run.sh kept in a build tree becomes the user's own,
// the newest of them when both trees hold one, and no sample is made.
TEST_F(FreshMachine, RunScriptTakesOverTheFileAnEarlierRunKeptInABuildTree) {
  Installed(PackagesOf({"run"}));
  const fs::path tree = CopiedTree();
  StandInPrograms(tree / "build-run");
  ForgetCalls();
  fs::create_directories(tree / "build" / "demo");
  fs::create_directories(tree / "build-run" / "demo");
  std::ofstream(tree / "build" / "demo" / "Resource.qrb") << "newest\n";
  std::ofstream(tree / "build-run" / "demo" / "Resource.qrb") << "older\n";
  fs::last_write_time(tree / "build-run" / "demo" / "Resource.qrb",
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  const fs::path own = scratch_.Path("data") / "EditQRB";
  const Outcome outcome = Run(tree / "run.sh", false,
                              {{"FAKE_CMAKE_CALLS", "100"},
                               {"XDG_DATA_HOME", scratch_.Path("data").string()}});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_NE(outcome.errors.find("are now in " + (own / "Resource.qrb").string()),
            std::string::npos) << outcome.errors;
  EXPECT_EQ(Calls("qrb"), "") << "no sample over the saved pictures";
  EXPECT_EQ(Calls("found"), "newest\n");
  EXPECT_EQ(ReadText(own / "Resource.qrb"), "newest\npicture\n");
}

TEST_F(FreshMachine, TestScriptMakesANewTreeForNinjaAndKeepsTheGeneratorOfOneMadeBefore) {
  Installed(PackagesOf({"run", "test", "web"}));
  const fs::path tree = CopiedTree();
  Outcome outcome = Run(tree / "test.sh", false);
  EXPECT_EQ(outcome.exitCode, 97) << outcome.errors;
  EXPECT_EQ(Calls("cmake"), "-B build -G Ninja -S " + tree.string() + " --preset release\n");

  ForgetCalls();
  fs::create_directories(tree / "build");
  std::ofstream(tree / "build" / "CMakeCache.txt");
  outcome = Run(tree / "test.sh", false);
  EXPECT_EQ(outcome.exitCode, 97) << outcome.errors;
  EXPECT_EQ(Calls("cmake"), "-B build -S " + tree.string() + " --preset release\n");
}

// The build presets carry the targets and the configure preset's
// environment (the page's build finds its Node modules through it).
TEST_F(FreshMachine, ScriptsBuildThePresetsOwnTreesThroughTheirBuildPresets) {
  Installed(PackagesOf({"run", "test", "web"}));
  const fs::path tree = CopiedTree();
  for (const auto& [script, preset] : {std::pair{"test.sh", "release"}, {"web.sh", "web"}}) {
    SCOPED_TRACE(script);
    ForgetCalls();
    const Outcome outcome = Run(tree / script, false, {{"JOBS", "3"}, {"FAKE_CMAKE_CALLS", "2"}});
    EXPECT_EQ(outcome.exitCode, 97) << outcome.errors;
    const std::string calls = Calls("cmake");
    EXPECT_EQ(calls.substr(calls.find('\n') + 1), "--build --preset " + std::string(preset) +
                                                      " -j3\n");
  }
}

TEST_F(FreshMachine, RunScriptWithoutADisplayNamesTheWaysThatNeedNone) {
  Installed(PackagesOf({"run"}));
  const fs::path runScript = CopiedTree() / "run.sh";
  struct Case {
    std::string name;
    std::map<std::string, std::string> setting;
    bool window;  // whether run.sh goes on to build the program
  };
  const std::vector<Case> cases = {
      {"no display", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QRB_DISPLAY", ""}}, false},
      {"a window asked for", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QRB_DISPLAY", "window"}},
       false},
      {"Wayland", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QRB_DISPLAY", ""}}, true},
      {"headless", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QRB_DISPLAY", "headless"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetCalls();
    const Outcome outcome = Run(runScript, false, c.setting);
    if (c.window) {
      EXPECT_EQ(outcome.exitCode, 97) << outcome.errors;
      continue;
    }
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(Calls("cmake"), "") << "it went on to build";
    EXPECT_EQ(outcome.errors.rfind("run.sh: there is no display here", 0), 0u) << outcome.errors;
    EXPECT_NE(outcome.errors.find("./web.sh serve"), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("QRB_DISPLAY=headless"), std::string::npos) << outcome.errors;
  }
}

}  // namespace
}  // namespace install_test
