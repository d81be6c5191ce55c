/*
 * Checks input scripts in two stages: text becomes commands, and a player hands those out as
 * retraces pass. A wait gives no command of its own but makes the commands after it due later, so
 * the tests compare due retrace, source line and action. Good scripts go through Parse, which
 * reports an unexpected error; bad ones go straight to ParseInputScript, whose error holds a line
 * and a message. The player's test loads parsed commands and counts what each retrace releases.
 */
#include "platform/script/input_script.h"

#include <string>

#include "platform/pc/mouse_driver.h"
#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using namespace platform::detail;

std::vector<ScriptCommand> Parse(std::string_view text) {
  ParsedScript parsed = ParseInputScript(text);
  // The streamed text is evaluated only when the expectation fails, so the error is read only when
  // there is one. An ASSERT can't stand here: it returns without a value, and this function has a
  // result.
  EXPECT_FALSE(parsed.error.has_value()) << "line " << parsed.error->line << ": "
                                         << parsed.error->message;
  return parsed.commands;
}

TEST(InputScript, EveryCommandParses) {
  // Due retraces add up over the waits: key Q is due at 0, what follows wait 3 at 3, and wait 0
  // moves nothing. Click becomes a move and a press at 3 and a release one retrace later, so the
  // dump and shot after it are due at 4 too.
  const auto commands = Parse(
      "# a comment\n"
      "\n"
      "key Q\n"
      "wait 3\n"
      "key F10\n"
      "type a b\n"
      "move 319 199\n"
      "down left\n"
      "up right\n"
      "wait 0\n"
      "click right 10 20\n"
      "dump out/frame.dump\n"
      "shot my shot.png\n");
  // The type line gives three keys, its blank included, and click gives three commands; the waits,
  // the comment and the empty line give none. The size is asserted because the checks below index
  // up to 12.
  ASSERT_EQ(commands.size(), 13u);
  struct Expect {
    uint64_t due;
    uint32_t line;
    ScriptAction action;
  };
  const Expect expected[] = {
      {0, 3, ScriptAction::Key},     {3, 5, ScriptAction::Key},      {3, 6, ScriptAction::Key},
      {3, 6, ScriptAction::Key},     {3, 6, ScriptAction::Key},      {3, 7, ScriptAction::Move},
      {3, 8, ScriptAction::Press},   {3, 9, ScriptAction::Release},  {3, 11, ScriptAction::Move},
      {3, 11, ScriptAction::Press},  {4, 11, ScriptAction::Release}, {4, 12, ScriptAction::Dump},
      {4, 13, ScriptAction::Shot},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(commands[i].dueRetrace, expected[i].due) << i;
    EXPECT_EQ(commands[i].line, expected[i].line) << i;
    EXPECT_EQ(commands[i].action, expected[i].action) << i;
  }
  EXPECT_EQ(commands[0].key.character, 'Q');
  EXPECT_EQ(commands[1].key.scanCode, 0x44);
  EXPECT_EQ(commands[3].key.character, ' ');
  EXPECT_EQ(commands[5].x, 319);
  EXPECT_EQ(commands[5].y, 199);
  EXPECT_EQ(commands[6].button, kLeftButton);
  EXPECT_EQ(commands[7].button, kRightButton);
  EXPECT_EQ(commands[8].x, 10);
  // The release that click adds carries the button named on its line.
  EXPECT_EQ(commands[10].button, kRightButton);
  EXPECT_EQ(commands[11].path, "out/frame.dump");
  EXPECT_EQ(commands[12].path, "my shot.png");
}

TEST(InputScript, TypeKeepsEveryBlankOfTheRest) {
  // One blank parts the word from its text. The second blank before x and the two after it are
  // typed, so four keys come out.
  const auto commands = Parse("type  x  \n");
  std::string typed;
  for (const auto& c : commands) typed += static_cast<char>(c.key.character);
  EXPECT_EQ(typed, " x  ");
}

TEST(InputScript, CarriageReturnsAndIndentedCommentsAreIgnored) {
  const auto commands = Parse("  # note\r\nkey a\r\n\t\r\nwait 2\r\nkey b");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].dueRetrace, 2u);
  EXPECT_EQ(commands[1].line, 5u);
}

// A recording of one stretch: its file is the rest of the line, as for
// dump and shot.
TEST(InputScript, RecordStartsAndStops) {
  // The waits add up to 2 and then 7. The blank inside the file name is kept, while the one after
  // stop isn't taken for an extra word.
  const auto commands = Parse("wait 2\nrecord start my clip.gif\nwait 5\nrecord stop \n");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].action, ScriptAction::RecordStart);
  EXPECT_EQ(commands[0].dueRetrace, 2u);
  EXPECT_EQ(commands[0].path, "my clip.gif");
  EXPECT_EQ(commands[1].action, ScriptAction::RecordStop);
  EXPECT_EQ(commands[1].dueRetrace, 7u);
  EXPECT_EQ(commands[1].line, 4u);

  const std::pair<const char*, const char*> bad[] = {
      {"record\n", "record needs start FILE or stop"},
      {"record begin x.gif\n", "record needs start FILE or stop"},
      {"record start\n", "record start needs a file name"},
      {"record stop now\n", "unexpected 'now' at the end"},
  };
  for (const auto& [script, message] : bad) {
    const ParsedScript parsed = ParseInputScript(script);
    ASSERT_TRUE(parsed.error.has_value()) << script;
    EXPECT_EQ(parsed.error->message, message) << script;
  }
}

TEST(InputScript, BadScriptsAreRefusedWithTheirLine) {
  struct Case {
    // A std::string with its length given, because one script holds a zero byte at which a plain
    // literal would be cut.
    std::string script;
    uint32_t line;
    const char* message;
  };
  const Case cases[] = {
      {"key a\nwait 1\njump 3\n", 3, "unknown command 'jump'"},
      // Bytes a terminal would act on are shown escaped.
      {std::string("jump\0x\n", 7), 1, "unknown command 'jump\\x00x'"},
      {"key \x7f\n", 1, "unknown key '\\x7f'"},
      {"wait 1\x1b[2J\n", 1, "wait needs a number of retraces, not '1\\x1b[2J'"},
      {"move 1 2\xff\n", 1, "Y must be 0 to 199, not '2\\xff'"},
      {"move 1\x80 2\n", 1, "X must be 0 to 319, not '1\\x80'"},
      {"key a b\x01\n", 1, "unexpected 'b\\x01' at the end"},
      {"wait\n", 1, "wait needs a number of retraces, not ''"},
      {"wait -1\n", 1, "wait needs a number of retraces, not '-1'"},
      {"wait 2x\n", 1, "wait needs a number of retraces, not '2x'"},
      {"wait 4294967296\n", 1, "wait needs a number of retraces, not '4294967296'"},
      {"wait 1 2\n", 1, "unexpected '2' at the end"},
      {"\n\nkey\n", 3, "key needs a character or a key name"},
      {"key F11\n", 1, "unknown key 'F11'"},
      {"key a b\n", 1, "unexpected 'b' at the end"},
      {"type\n", 1, "type needs text"},
      {"type caf\xc3\xa9\n", 1, "character 195 cannot be typed"},
      {"move 320 0\n", 1, "X must be 0 to 319, not '320'"},
      {"move 0 200\n", 1, "Y must be 0 to 199, not '200'"},
      {"move 5\n", 1, "move needs X and Y"},
      {"down middle\n", 1, "down needs left or right"},
      {"up\n", 1, "up needs left or right"},
      {"click left 1\n", 1, "click needs X and Y"},
      {"click 1 2\n", 1, "click needs left or right, then X and Y"},
      {"dump\n", 1, "dump needs a file name"},
      {"shot   \n", 1, "shot needs a file name"},
      {"title\n", 1, "title needs a file name"},
      {"Key a\n", 1, "unknown command 'Key'"},
  };
  for (const Case& c : cases) {
    const ParsedScript parsed = ParseInputScript(c.script);
    ASSERT_TRUE(parsed.error.has_value()) << c.script;
    EXPECT_EQ(parsed.error->line, c.line) << c.script;
    EXPECT_EQ(parsed.error->message, c.message) << c.script;
    // An error leaves no commands at all, not even the good ones before it, such as key a ahead of
    // jump 3.
    EXPECT_TRUE(parsed.commands.empty());
  }
}

// A line may hold 65,536 bytes besides its line end; one byte more makes
// the script bad at that line, as a file of zeros without a line end is.
TEST(InputScript, LinesAreBounded) {
  // The # counts too: 1 + 65,535 bytes is exactly the limit. Being a comment, the line adds no
  // command, so the two keys around it are all that is counted.
  const std::string longest = "#" + std::string(kMaxScriptLineBytes - 1, 'x');
  EXPECT_TRUE(Parse("key a\n" + longest + "\r\nkey b\n").size() == 2);
  const ParsedScript tooLong = ParseInputScript("key a\n" + longest + "x\nkey b\n");
  ASSERT_TRUE(tooLong.error.has_value());
  EXPECT_EQ(tooLong.error->line, 2u);
  EXPECT_EQ(tooLong.error->message, "longer than 65536 bytes");
  const ParsedScript zeros = ParseInputScript(std::string(kMaxScriptLineBytes + 1, '\0'));
  ASSERT_TRUE(zeros.error.has_value());
  EXPECT_EQ(zeros.error->line, 1u);
}

TEST(ScriptPlayer, PlaysCommandsAsTheirRetracesCome) {
  ScriptPlayer player;
  // The key a is due at 0, b and c at 2, and d at 3.
  player.Load(Parse("key a\nwait 2\nkey b\nkey c\nwait 1\nkey d\n"));
  std::string played;
  auto apply = [&](const ScriptCommand& c) { played += static_cast<char>(c.key.character); };
  EXPECT_EQ(player.PlayDue(0, apply), 1u);
  EXPECT_EQ(player.PlayDue(1, apply), 0u);
  EXPECT_EQ(played, "a");
  EXPECT_EQ(player.PlayDue(2, apply), 2u);
  EXPECT_FALSE(player.Finished());
  // Retrace 10 is past d's due retrace: a command whose retrace was passed over is played at the
  // next call, not lost.
  EXPECT_EQ(player.PlayDue(10, apply), 1u);
  EXPECT_EQ(played, "abcd");
  EXPECT_TRUE(player.Finished());
}

}  // namespace
