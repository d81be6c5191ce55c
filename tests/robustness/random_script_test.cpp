// The random script generator: its scripts parse, repeat for a seed, keep
// away from saving and quitting where asked, and meet every tool, colour
// and picture of the editor.
#include "tests/robustness/random_script.h"

#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/script/input_script.h"

namespace {

using robustness::Program;
using robustness::RandomScript;
using robustness::ScriptPlan;

ScriptPlan EditorPlan(uint32_t seed, bool saves) {
  ScriptPlan plan;
  plan.program = Program::Editor;
  plan.seed = seed;
  plan.retraces = 20000;
  plan.savesAllowed = saves;
  plan.keyGap = 12;
  plan.endDump = "end.dump";
  return plan;
}

// What a script does, read line by line with the pointer followed.
struct ScriptSummary {
  uint64_t retraces = 0;
  std::set<std::string> keys;
  std::set<std::pair<int, int>> leftPresses;
  std::set<std::pair<int, int>> anyPresses;
  std::string lastLines;
};

ScriptSummary Summarise(const std::string& script) {
  ScriptSummary summary;
  std::istringstream lines(script);
  std::string line;
  int x = 0;
  int y = 0;
  bool ended = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "dump") ended = true;
    if (ended) {
      summary.lastLines += line + "\n";
    } else if (word == "wait") {
      uint64_t n = 0;
      words >> n;
      summary.retraces += n;
    } else if (word == "key") {
      summary.keys.insert(line.substr(4));
    } else if (word == "move") {
      words >> x >> y;
    } else if (word == "down") {
      words >> word;
      if (word == "left") summary.leftPresses.insert({x, y});
      summary.anyPresses.insert({x, y});
    }
  }
  return summary;
}

TEST(RandomScriptTest, ScriptsParseAndRepeatForTheirSeed) {
  for (const Program program : {Program::Editor, Program::Viewer}) {
    ScriptPlan plan = EditorPlan(9, true);
    plan.program = program;
    const std::string script = RandomScript(plan);
    const auto parsed = platform::detail::ParseInputScript(script);
    EXPECT_FALSE(parsed.error.has_value()) << parsed.error->line << ": " << parsed.error->message;
    EXPECT_EQ(RandomScript(plan), script);
    plan.seed = 10;
    EXPECT_NE(RandomScript(plan), script);
  }
}

TEST(RandomScriptTest, RandomPartLastsTheRetracesAskedFor) {
  const ScriptSummary summary = Summarise(RandomScript(EditorPlan(3, false)));
  EXPECT_GE(summary.retraces, 20000u);
  EXPECT_LT(summary.retraces, 20100u);
}

// Without saves no key that saves and no press on the Save button; never a
// key or press that quits before the end.
TEST(RandomScriptTest, EditorScriptsKeepAwayFromSaveAndQuit) {
  for (const bool saves : {false, true}) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      const ScriptSummary summary = Summarise(RandomScript(EditorPlan(seed, saves)));
      for (const char* key : {"Q", "q", "PgDn"}) EXPECT_EQ(summary.keys.count(key), 0u) << key;
      for (const char* key : {"S", "s", "Del"}) {
        EXPECT_EQ(summary.keys.count(key), saves ? 1u : 0u) << key << " saves " << saves;
      }
      bool pressOnSave = false;
      for (const auto& [x, y] : summary.anyPresses) {
        EXPECT_FALSE(x >= 7 && x <= 46 && y >= 38 && y <= 46) << "a press on Quit";
        pressOnSave = pressOnSave || (x >= 7 && x <= 46 && y >= 10 && y <= 18);
      }
      EXPECT_EQ(pressOnSave, saves);
      EXPECT_NE(summary.lastLines.find("dump end.dump\n"), std::string::npos);
      EXPECT_NE(summary.lastLines.find("key Q\n"), std::string::npos);
    }
  }
}

// Left presses on every tool button or its key, on every swatch of the strip
// and at every picture of the picture slider.
TEST(RandomScriptTest, EditorScriptsMeetEveryToolColourAndPicture) {
  const ScriptSummary summary = Summarise(RandomScript(EditorPlan(5, false)));
  for (const char tool : std::string("123456789")) {
    EXPECT_EQ(summary.keys.count(std::string(1, tool)), 1u) << "tool key " << tool;
  }
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(summary.leftPresses.count({59, 10 + 6 * colour}), 1u) << "colour " << colour;
  }
  for (int picture = 0; picture <= 150; ++picture) {
    EXPECT_EQ(summary.leftPresses.count({309, 25 + picture}), 1u) << "picture " << picture;
  }
}

TEST(RandomScriptTest, ViewerScriptsEndWithKeysForEveryWait) {
  ScriptPlan plan = EditorPlan(2, false);
  plan.program = Program::Viewer;
  plan.keyGap = 0;
  const ScriptSummary summary = Summarise(RandomScript(plan));
  EXPECT_TRUE(summary.keys.empty());
  EXPECT_NE(summary.lastLines.find("key Space\nkey Space\nkey Space\n"), std::string::npos);
}

}  // namespace
