/*
 * Checks the program-level services: arguments, console output, ending with or without an error,
 * and the random sequence. Calls that end the process run inside EXPECT_EXIT, whose statement
 * executes in a child process, so the child starts its own machine and the test process lives on.
 * The exit code and the text on standard error are then matched from outside.
 */
#include "platform/pc/runtime.h"

#include <cstdio>

#include "platform/core/program_end.h"
#include "platform/pc/display.h"
#include "platform/pc/random.h"
#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using platform_test::MachineTest;

class RuntimeTest : public MachineTest {};

TEST_F(RuntimeTest, ArgumentsAsGiven) {
  MachineSettings settings;
  settings.display = DisplayKind::Headless;
  StartMachine(settings, {"C:\\PICS", "", " 12"}, "Kaboomer");
  // Arguments count from 1 and keep empty strings and leading blanks. An index outside 1 to 3 also
  // gives an empty string, so only the count tells argument 2 from argument 4.
  EXPECT_EQ(ArgumentCount(), 3);
  EXPECT_EQ(Argument(1), "C:\\PICS");
  EXPECT_EQ(Argument(2), "");
  EXPECT_EQ(Argument(3), " 12");
  EXPECT_EQ(Argument(4), "");
  EXPECT_EQ(Argument(-1), "");
}

TEST_F(RuntimeTest, ConsoleWritesToStandardOutput) {
  ::testing::internal::CaptureStdout();
  ConsoleWrite("Usage:\n\r\n");
  ConsoleLine("Unable to find Resource.QRB!");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Usage:\n\r\nUnable to find Resource.QRB!\n");
}

TEST_F(RuntimeTest, ExitFlushesStandardOutput) {
  EXPECT_EXIT(
      {
        platform_test::StartHeadless();
        ConsoleWrite("no line end");
        ExitProgram(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(RuntimeTest, RunTimeErrorNamesTheErrorAndExitsWithIt) {
  struct Case {
    uint16_t code;
    const char* line;
  };
  // The anchors make the pattern cover all of standard error. Code 77 has no description here, so
  // its line ends after the number.
  const Case cases[] = {{100, "^Run-time error 100: disk read error\n$"},
                        {101, "^Run-time error 101: disk write error\n$"},
                        {2, "^Run-time error 2: file not found\n$"},
                        {5, "^Run-time error 5: file access denied\n$"},
                        {103, "^Run-time error 103: file not open\n$"},
                        {77, "^Run-time error 77\n$"}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          platform_test::StartHeadless();
          SetVideoMode(VideoMode::Graphics);
          RunTimeError(c.code);
        },
        ::testing::ExitedWithCode(c.code), c.line);
  }
}

// Prints to standard error, where the exit tests can see whether the handler ran and in which
// order.
void ReportEnd(ProgramEnd why) { std::fprintf(stderr, "ending %d\n", static_cast<int>(why)); }

TEST_F(RuntimeTest, RunTimeErrorRunsTheEndHandlerAfterTheReport) {
  EXPECT_EXIT(
      {
        platform_test::StartHeadless();
        SetProgramEndHandler(ReportEnd);
        RunTimeError(101);
      },
      ::testing::ExitedWithCode(101), "^Run-time error 101: disk write error\nending 2\n$");
}

TEST_F(RuntimeTest, ExitAndAMachineResetRunNoEndHandler) {
  // Starting the machine a second time drops the handler, so the error report stands without an
  // "ending" line.
  EXPECT_EXIT(
      {
        platform_test::StartHeadless();
        SetProgramEndHandler(ReportEnd);
        platform_test::StartHeadless();
        RunTimeError(5);
      },
      ::testing::ExitedWithCode(5), "^Run-time error 5: file access denied\n$");
  // A normal exit leaves standard error empty even with the handler still set.
  EXPECT_EXIT(
      {
        platform_test::StartHeadless();
        SetProgramEndHandler(ReportEnd);
        ExitProgram(0);
      },
      ::testing::ExitedWithCode(0), "^$");
}

TEST(Random, DrawsTheRunTimeSequenceFromSeedZero) {
  platform::ResetMachine();
  EXPECT_EQ(RandomSeed(), 0u);
  EXPECT_EQ(Random(100), 0);  // seed 1
  EXPECT_EQ(RandomSeed(), 1u);
  EXPECT_EQ(Random(100), 3);  // seed 134775814
  // The seed is now 3698175007, and 3698175007 x 100 / 2^32 is 86.1, cut to 86.
  EXPECT_EQ(Random(100), 86);
  EXPECT_EQ(RandomSeed(), 3698175007u);
  EXPECT_EQ(Random(0), 0);  // still advances the seed
  EXPECT_NE(RandomSeed(), 3698175007u);
  SetRandomSeed(0xFFFFFFFF);
  EXPECT_EQ(Random(65535), 63478);
  EXPECT_EQ(RandomSeed(), 4160191484u);
  platform::ResetMachine();
  EXPECT_EQ(RandomSeed(), 0u);
}

}  // namespace
