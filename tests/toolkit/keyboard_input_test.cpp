/*
 * Drives the key functions through scripts played into a headless machine, where a line such as
 * "key Right" stands for a key press. An extended key takes two ReadKey calls, 0 first and then
 * its scan code, which the toolkit holds back between the two. The tests follow that held byte
 * through KeyPressed, PendingScanCode and ResetToolkit.
 */
#include "toolkit/keyboard_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine/machine.h"
#include "platform/pc/display.h"
#include "platform/pc/keyboard.h"
#include "toolkit/toolkit.h"

namespace {

using toolkit::KeyPressed;
using toolkit::PendingScanCode;
using toolkit::ReadKey;

class KeyboardInputTest : public ::testing::Test {
 protected:
  void StartWithScript(const std::string& script) {
    platform::MachineSettings settings;
    settings.display = platform::DisplayKind::Headless;
    settings.inputScriptText = script;
    platform::StartMachine(settings, {}, "keyboard test");
    toolkit::ResetToolkit();
  }
  void TearDown() override {
    toolkit::ResetToolkit();
    platform::ResetMachine();
  }
};

TEST_F(KeyboardInputTest, ExtendedKeyArrivesAsZeroThenItsScanCode) {
  StartWithScript("key Right\n");
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(PendingScanCode(), 77);
  // The scan code is held here, not in the BIOS buffer.
  EXPECT_FALSE(platform::BiosKeyWaiting());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 77);
  EXPECT_EQ(PendingScanCode(), 0);
}

TEST_F(KeyboardInputTest, OrdinaryKeysLeaveNothingHeldBack) {
  StartWithScript("key Enter\nkey a\nkey Esc\n");
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_EQ(PendingScanCode(), 0);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardInputTest, KeyPressedRemovesNothing) {
  StartWithScript("key x\n");
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardInputTest, ReadKeyWaitsForTheNextKey) {
  StartWithScript("wait 5\nkey F1\n");
  EXPECT_FALSE(KeyPressed());
  const uint32_t before = platform::RetraceCount();
  EXPECT_EQ(ReadKey(), 0);
  // The script waits 5 retraces before F1, so the count shows that ReadKey let the machine run on
  // until the key came. Unsigned subtraction stays right even if the counter wraps.
  EXPECT_GE(platform::RetraceCount() - before, 4u);
  EXPECT_EQ(ReadKey(), 59);
}

TEST_F(KeyboardInputTest, ResetDropsAHeldScanCode) {
  StartWithScript("key Down\n");
  EXPECT_EQ(ReadKey(), 0);
  toolkit::ResetToolkit();
  // Just the 0 of Down has been read, so its scan code is still held when the reset comes.
  EXPECT_EQ(PendingScanCode(), 0);
  EXPECT_FALSE(KeyPressed());
}

}  // namespace
