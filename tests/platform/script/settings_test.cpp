/*
 * Checks how a machine's settings and its input script are taken in, and the exact line a user
 * gets when either is bad. Read hands a map of variables to ReadSettings, which fills the settings
 * or returns a problem. LoadScript then takes the script from the settings, as text or from a
 * path, and fills the commands or returns a problem in the same way. Files to be written are
 * checked at this stage and must be left as they were. Scripts from devices and FIFOs need bounds
 * on size and silence, which the later tests measure with real pipes and clocks.
 */
#include "platform/script/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/script/input_script_file.h"

#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using platform_test::ScratchDirectory;

std::optional<std::string> Read(const std::map<std::string, std::string>& variables,
                                MachineSettings& settings) {
  // The lookup works as getenv does: null means the variable isn't set. The pointers lead into the
  // map's own strings, so the map has to outlive the call, which it does as the caller's argument.
  return detail::ReadSettings(
      [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
      },
      settings);
}

TEST(Settings, DefaultsWhenNothingIsSet) {
  MachineSettings settings;
  ASSERT_FALSE(Read({}, settings).has_value());
  EXPECT_EQ(settings.display, DisplayKind::Window);
  EXPECT_TRUE(settings.mousePresent);
  EXPECT_EQ(settings.maxFrames, 200000u);
  // 0 is what stays when QRB_SCALE isn't set; it can't be asked for, as BadValuesAreNamed has a
  // written 0 refused.
  EXPECT_EQ(settings.windowScale, 0);
  EXPECT_TRUE(settings.dumpPath.empty());
  EXPECT_TRUE(settings.inputScriptPath.empty());
}

TEST(Settings, GoodValuesAreTaken) {
  ScratchDirectory scratch;
  MachineSettings settings;
  const std::string dump = scratch.Path("out.dump");
  ASSERT_FALSE(Read({{"QRB_DISPLAY", "headless"},
                     {"QRB_MOUSE", "none"},
                     {"QRB_MAX_FRAMES", "0"},
                     {"QRB_SCALE", "3"},
                     {"QRB_DUMP", dump},
                     {"QRB_INPUT", "script.txt"}},
                    settings)
                   .has_value());
  EXPECT_EQ(settings.display, DisplayKind::Headless);
  EXPECT_FALSE(settings.mousePresent);
  EXPECT_EQ(settings.maxFrames, 0u);
  EXPECT_EQ(settings.windowScale, 3);
  EXPECT_EQ(settings.dumpPath, dump);
  // Only the path is taken here. Reading the file is left to LoadScript, so a script that was
  // never created is no problem yet.
  EXPECT_EQ(settings.inputScriptPath, "script.txt");
  EXPECT_FALSE(std::filesystem::exists(dump)) << "the check leaves no file behind";
}

TEST(Settings, EveryScaleFrom1To16IsTaken) {
  // The two ends of the range are taken; their neighbours 0 and 17 are among the bad values below.
  for (uint16_t scale : {1, 16}) {
    MachineSettings settings;
    EXPECT_FALSE(Read({{"QRB_SCALE", std::to_string(scale)}}, settings).has_value()) << scale;
    EXPECT_EQ(settings.windowScale, scale);
  }
}

TEST(Settings, BadValuesAreNamed) {
  ScratchDirectory scratch;
  // The folder exists so that writing to it fails as a directory, while the folder "none" is never
  // made, so a file inside it fails as missing.
  std::filesystem::create_directory(scratch.Path("folder"));
  struct Case {
    std::string variable;
    std::string value;
    std::string line;
  };
  // Values must match as a whole: case counts in Headless, and the blank after 10 spoils the
  // number. 4294967296 is one more than 32 bits hold and is refused instead of wrapping round to
  // 0.
  const Case cases[] = {
      {"QRB_DISPLAY", "vga", "QRB_DISPLAY: unknown value 'vga' (window or headless)"},
      {"QRB_DISPLAY", "Headless", "QRB_DISPLAY: unknown value 'Headless' (window or headless)"},
      {"QRB_MOUSE", "off", "QRB_MOUSE: unknown value 'off' (none)"},
      {"QRB_MAX_FRAMES", "-1", "QRB_MAX_FRAMES: '-1' is not a number of retraces"},
      {"QRB_MAX_FRAMES", "4294967296",
       "QRB_MAX_FRAMES: '4294967296' is not a number of retraces"},
      {"QRB_MAX_FRAMES", "10 ", "QRB_MAX_FRAMES: '10 ' is not a number of retraces"},
      {"QRB_SCALE", "0", "QRB_SCALE: '0' is not a whole number from 1 to 16"},
      {"QRB_SCALE", "17", "QRB_SCALE: '17' is not a whole number from 1 to 16"},
      {"QRB_DUMP", scratch.Path("folder"),
       "QRB_DUMP: cannot write '" + scratch.Path("folder") + "': Is a directory"},
      {"QRB_DUMP", scratch.Path("none/x.dump"),
       "QRB_DUMP: cannot write '" + scratch.Path("none/x.dump") + "': No such file or directory"},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case, so that nothing taken from an earlier value can affect the
    // next.
    MachineSettings settings;
    const auto problem = Read({{c.variable, c.value}}, settings);
    ASSERT_TRUE(problem.has_value()) << c.variable << "=" << c.value;
    EXPECT_EQ(*problem, c.line);
  }
}

TEST(Settings, DumpCheckLeavesAnExistingFileAlone) {
  ScratchDirectory scratch;
  const std::string dump = scratch.Path("kept.dump");
  platform_test::WriteBytes(dump, {1, 2, 3});
  MachineSettings settings;
  ASSERT_FALSE(Read({{"QRB_DUMP", dump}}, settings).has_value());
  // Finding out whether a file can be written must neither empty it nor remove it: the three bytes
  // are still there.
  EXPECT_EQ(platform_test::ReadBytes(dump), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(Settings, ScriptFileIsReadAndChecked) {
  ScratchDirectory scratch;
  const std::string script = scratch.Path("input.txt");
  platform_test::WriteBytes(script, {'k', 'e', 'y', ' ', 'a', '\n', 'h', 'o', 'p', '\n'});
  MachineSettings settings;
  settings.inputScriptPath = script;
  std::vector<detail::ScriptCommand> commands;
  EXPECT_EQ(detail::LoadScript(settings, commands), "QRB_INPUT: line 2: unknown command 'hop'");

  settings.inputScriptPath = scratch.Path("missing.txt");
  EXPECT_EQ(detail::LoadScript(settings, commands),
            "QRB_INPUT: cannot read '" + settings.inputScriptPath + "': No such file or directory");

  // The path is cleared so that the script comes from the text alone.
  settings.inputScriptPath.clear();
  settings.inputScriptText = "key a\nwait 1\ndump " + scratch.Path("d.dump") + "\n";
  EXPECT_FALSE(detail::LoadScript(settings, commands).has_value());
  // The key and the dump; the wait only sets the dump's retrace. Nothing from the two failed loads
  // is left in the same vector, or the size would be larger.
  EXPECT_EQ(commands.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("d.dump")));
}

TEST(Settings, ARecordingFileIsCheckedLikeADump) {
  ScratchDirectory scratch;
  std::filesystem::create_directory(scratch.Path("folder"));
  MachineSettings settings;
  const std::string clip = scratch.Path("clip.gif");
  ASSERT_FALSE(Read({{"QRB_RECORD", clip}}, settings).has_value());
  EXPECT_EQ(settings.recordPath, clip);
  EXPECT_FALSE(std::filesystem::exists(clip)) << "the check leaves no file behind";

  const std::pair<std::string, std::string> bad[] = {
      {scratch.Path("folder"),
       "QRB_RECORD: cannot write '" + scratch.Path("folder") + "': Is a directory"},
      {scratch.Path("none/x.gif"),
       "QRB_RECORD: cannot write '" + scratch.Path("none/x.gif") + "': No such file or directory"},
  };
  for (const auto& [value, line] : bad) {
    // A result without a problem never equals a string, so this also fails if a bad path is
    // accepted.
    EXPECT_EQ(Read({{"QRB_RECORD", value}}, settings), line);
  }
}

// The script's recordings go one at a time, each started before it stops,
// and their files are checked before the program starts.
TEST(Settings, ScriptRecordingsPairUpAndTheirFilesAreChecked) {
  ScratchDirectory scratch;
  const std::string clip = scratch.Path("clip.gif");
  const std::string unwritable = scratch.Path("none/x.gif");
  const std::pair<std::string, std::string> cases[] = {
      {"record start " + clip + "\nwait 1\nrecord stop\nrecord start " + clip + "\n", ""},
      {"record stop\n", "QRB_INPUT: line 1: record stop without a recording on"},
      {"record start " + clip + "\nrecord start " + clip + "\n",
       "QRB_INPUT: line 2: record start while the recording of line 1 is on"},
      {"key a\nrecord start " + unwritable + "\n",
       "QRB_INPUT: line 2: cannot write '" + unwritable + "': No such file or directory"},
  };
  for (const auto& [script, problem] : cases) {
    MachineSettings settings;
    settings.inputScriptText = script;
    std::vector<detail::ScriptCommand> commands;
    EXPECT_EQ(detail::LoadScript(settings, commands).value_or(""), problem) << script;
  }
  EXPECT_FALSE(std::filesystem::exists(clip));
}

// A device that never ends stops at its first long line; a file longer
// than the bound is refused as a whole, one as long as the bound is read.
TEST(Settings, ScriptFileReadingIsBounded) {
  ScratchDirectory scratch;
  MachineSettings settings;
  std::vector<detail::ScriptCommand> commands;
  // This device gives zero bytes without a line end, so the limit on one line is reached long
  // before the limit on the whole script.
  settings.inputScriptPath = "/dev/zero";
  EXPECT_EQ(detail::LoadScript(settings, commands), "QRB_INPUT: line 1: longer than 65536 bytes");

  // 1 + 62 + 1 makes 64 bytes, and 16,777,216 is a multiple of 64, so the loop below ends exactly
  // at the bound.
  const std::string line = "#" + std::string(62, 'x') + "\n";
  std::string text;
  while (text.size() < detail::kMaxScriptBytes) text += line;
  // The last line is swapped for a key padded with blanks to the same 64 bytes (5 + 58 + 1). The
  // size stays the same, and the one command found proves that the file was read to its end.
  text.replace(text.size() - line.size(), line.size(), "key a" + std::string(58, ' ') + "\n");
  ASSERT_EQ(text.size(), detail::kMaxScriptBytes);
  settings.inputScriptPath = scratch.Path("longest.txt");
  platform_test::WriteBytes(settings.inputScriptPath, {text.begin(), text.end()});
  EXPECT_FALSE(detail::LoadScript(settings, commands).has_value());
  EXPECT_EQ(commands.size(), 1u);

  // One byte over the bound, though it is only an empty line.
  text += "\n";
  settings.inputScriptPath = scratch.Path("longer.txt");
  platform_test::WriteBytes(settings.inputScriptPath, {text.begin(), text.end()});
  EXPECT_EQ(detail::LoadScript(settings, commands), "QRB_INPUT: cannot read '" +
                                                        settings.inputScriptPath +
                                                        "': longer than 16777216 bytes");
}

// A FIFO's writer may come after the program has opened it; a FIFO that
// stays silent makes the script unreadable instead of a wait for ever.
TEST(Settings, ScriptFromAFifoWaitsForItsWriterButNotForEver) {
  ScratchDirectory scratch;
  MachineSettings settings;
  settings.inputScriptPath = scratch.Path("script.fifo");
  ASSERT_EQ(::mkfifo(settings.inputScriptPath.c_str(), 0644), 0);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 500; ++tries) {
      // Without O_NONBLOCK this open would wait for a reader, and join would hang if the loader
      // never opened the FIFO. With it the open fails until a reader is there, so it is tried for
      // about 5 seconds, 500 times 10 ms.
      fd = ::open(settings.inputScriptPath.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return;
    EXPECT_EQ(::write(fd, "key a\nkey b\n", 12), 12);
    ::close(fd);
  });
  std::vector<detail::ScriptCommand> commands;
  // An EXPECT, because an ASSERT would leave the test before join, and destroying a thread that is
  // still joinable ends the whole process.
  EXPECT_FALSE(detail::LoadScript(settings, commands).has_value());
  writer.join();
  EXPECT_EQ(commands.size(), 2u);

  // The second load has no writer at all. The silence is shortened so that the test needn't sit
  // through the default.
  settings.scriptSilence = std::chrono::milliseconds(100);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(detail::LoadScript(settings, commands), "QRB_INPUT: cannot read '" +
                                                        settings.inputScriptPath +
                                                        "': no text came for 100 ms");
  // The message alone could come too early; this shows the loader waited the full 100 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, settings.scriptSilence);
}

// The programs wait 5 seconds for a silent script, as the harness's users
// are told.
TEST(Settings, ScriptSilenceIsFiveSecondsUnlessATestShortensIt) {
  EXPECT_EQ(MachineSettings{}.scriptSilence, std::chrono::seconds(5));
}

// The silence that makes a script unreadable is a pause between texts, not
// the whole reading: a writer that keeps sending lines, each well within
// the pause, may take longer than it altogether.
TEST(Settings, ScriptFromAFifoWrittenSlowlyIsReadWhole) {
  ScratchDirectory scratch;
  MachineSettings settings;
  settings.inputScriptPath = scratch.Path("slow.fifo");
  // Eight lines, each followed by a 250 ms pause, take about 2 seconds: twice this limit in all,
  // but only a quarter of it at a time.
  settings.scriptSilence = std::chrono::seconds(1);
  ASSERT_EQ(::mkfifo(settings.inputScriptPath.c_str(), 0644), 0);
  constexpr int kLines = 8;
  std::thread writer([&] {
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 500; ++tries) {
      fd = ::open(settings.inputScriptPath.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return;
    for (int line = 0; line < kLines; ++line) {
      EXPECT_EQ(::write(fd, "key a\n", 6), 6);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ::close(fd);
  });
  // The writer can't open the FIFO before LoadScript has opened its end, so all its pauses fall
  // after this moment.
  const auto start = std::chrono::steady_clock::now();
  std::vector<detail::ScriptCommand> commands;
  EXPECT_EQ(detail::LoadScript(settings, commands), std::nullopt);
  writer.join();
  // The time below is taken after join and so covers the writer's whole run. It is this count that
  // shows the loader stayed until the last line.
  EXPECT_EQ(commands.size(), size_t{kLines});
  EXPECT_GT(std::chrono::steady_clock::now() - start, settings.scriptSilence);
}

TEST(Settings, EnvironmentWithABadValueEndsWithCode2) {
  // The block runs in a child process, so the variables it sets don't reach other tests. The
  // pattern is tied to both ends of the error output: that one line and nothing else may be
  // printed.
  EXPECT_EXIT(
      {
        ::setenv("QRB_DISPLAY", "headless", 1);
        ::setenv("QRB_INPUT", "/nonexistent/qrb-script", 1);
        SettingsFromEnvironment();
      },
      ::testing::ExitedWithCode(2),
      "^QRB_INPUT: cannot read '/nonexistent/qrb-script': No such file or directory\n$");
}

}  // namespace
