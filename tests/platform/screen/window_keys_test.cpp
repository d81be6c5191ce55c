#include "platform/screen/window_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::BiosKey;
using platform::detail::KeyForUsage;
using platform::detail::KeysForText;
using platform::detail::WindowAction;
using platform::detail::WindowKeyFor;

struct UsageCase {
  uint16_t usage;
  bool numLock;
  bool gives;
  uint8_t character;
  uint8_t scanCode;
};

// Keys by their USB keyboard usage, as a US PC keyboard gives them.
TEST(WindowKeys, KeysThatTypeNoTextGiveThePcKey) {
  const UsageCase cases[] = {
      {0x28, false, true, 13, 0x1C},  // Enter
      {0x58, true, true, 13, 0x1C},   // keypad Enter
      {0x29, false, true, 27, 0x01},  // Esc
      {0x2A, false, true, 8, 0x0E},   // Backspace
      {0x2B, false, true, 9, 0x0F},   // Tab
      {0x3A, false, true, 0, 0x3B},   // F1
      {0x43, false, true, 0, 0x44},   // F10
      {0x44, false, false, 0, 0},     // F11: no such key on the PC
      {0x52, false, true, 0, 0x48},   // Up
      {0x51, true, true, 0, 0x50},    // Down, Num Lock does not matter
      {0x50, false, true, 0, 0x4B},   // Left
      {0x4F, false, true, 0, 0x4D},   // Right
      {0x4A, false, true, 0, 0x47},   // Home
      {0x4D, false, true, 0, 0x4F},   // End
      {0x4B, false, true, 0, 0x49},   // PgUp
      {0x4E, false, true, 0, 0x51},   // PgDn
      {0x49, false, true, 0, 0x52},   // Ins
      {0x4C, false, true, 0, 0x53},   // Del
      {0x60, false, true, 0, 0x48},   // keypad 8 without Num Lock: Up
      {0x59, false, true, 0, 0x4F},   // keypad 1: End
      {0x61, false, true, 0, 0x49},   // keypad 9: PgUp
      {0x62, false, true, 0, 0x52},   // keypad 0: Ins
      {0x63, false, true, 0, 0x53},   // keypad . : Del
      {0x5D, false, false, 0, 0},     // keypad 5 moves nothing
      {0x60, true, false, 0, 0},      // keypad 8 with Num Lock types "8"
      {0x63, true, false, 0, 0},
      {0x04, false, false, 0, 0},     // A types text
      {0x2C, false, false, 0, 0},     // Space types text
      {0xE1, false, false, 0, 0},     // Shift alone gives nothing
  };
  for (const UsageCase& c : cases) {
    const auto key = KeyForUsage(c.usage, c.numLock);
    ASSERT_EQ(key.has_value(), c.gives) << "usage " << c.usage << " num lock " << c.numLock;
    if (!key) continue;
    EXPECT_EQ(key->character, c.character) << "usage " << c.usage;
    EXPECT_EQ(key->scanCode, c.scanCode) << "usage " << c.usage;
  }
}

struct WindowKeyCase {
  const char* what;
  uint16_t usage;
  bool alt;
  WindowAction action;
  bool reachesProgram;
};

// The keys the window keeps for itself never reach the BIOS buffer.
TEST(WindowKeys, TheWindowKeepsAltEnterF11AndF12) {
  const WindowKeyCase cases[] = {
      {"Enter", 0x28, false, WindowAction::None, true},
      {"Alt+Enter", 0x28, true, WindowAction::ToggleFullScreen, false},
      {"Alt+keypad Enter", 0x58, true, WindowAction::ToggleFullScreen, false},
      {"keypad Enter", 0x58, false, WindowAction::None, true},
      {"F12", 0x45, false, WindowAction::WriteShot, false},
      {"Alt+F12", 0x45, true, WindowAction::WriteShot, false},
      {"F11", 0x44, false, WindowAction::ToggleRecording, false},
      {"Alt+F11", 0x44, true, WindowAction::ToggleRecording, false},
      {"F10", 0x43, false, WindowAction::None, true},
      {"Alt+F10", 0x43, true, WindowAction::None, true},
      {"Alt+Esc", 0x29, true, WindowAction::None, true},
      {"A (typed as text)", 0x04, false, WindowAction::None, false},
  };
  for (const WindowKeyCase& c : cases) {
    for (const bool numLock : {false, true}) {
      const auto key = WindowKeyFor(c.usage, c.alt, numLock);
      EXPECT_EQ(key.action, c.action) << c.what;
      EXPECT_EQ(key.bios.has_value(), c.reachesProgram) << c.what << " num lock " << numLock;
    }
  }
  const auto f10 = WindowKeyFor(0x43, false, false).bios;
  ASSERT_TRUE(f10.has_value());
  EXPECT_EQ(f10->scanCode, 0x44) << "other keys are the PC's";
}

std::string Characters(const std::vector<BiosKey>& keys) {
  std::string text;
  for (const BiosKey& key : keys) text += static_cast<char>(key.character);
  return text;
}

TEST(WindowKeys, TypedTextGivesOneKeyACharacterWithItsScanCode) {
  const std::vector<BiosKey> keys = KeysForText("aA1!~ +");
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(Characters(keys), "aA1!~ +");
  const uint8_t scanCodes[] = {0x1E, 0x1E, 0x02, 0x02, 0x29, 0x39, 0x0D};
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].scanCode, scanCodes[i]) << i;
}

TEST(WindowKeys, TextAPcKeyboardCannotTypeIsLeftOut) {
  EXPECT_EQ(Characters(KeysForText("x\xC3\xA9y")), "xy");  // e with an acute accent
  EXPECT_EQ(Characters(KeysForText("\xE2\x82\xAC")), "");    // the euro sign
  EXPECT_EQ(Characters(KeysForText("\x7F\x01q")), "q");
  EXPECT_TRUE(KeysForText("").empty());
}

}  // namespace
