/*
 * Feeds keys to a headless machine through an input script and reads them back with the BIOS
 * keyboard calls. Each script starts a new machine, so keys and retraces of an earlier one do not
 * count. The tests cover the codes of single keys, looking without removing, the limit of the
 * type-ahead buffer and a read that waits.
 */
#include "platform/pc/keyboard.h"

#include <string>

#include "platform/pc/display.h"
#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using platform_test::MachineTest;
using platform_test::StartHeadless;

// The character is 0 for a key that types none, such as Up, which is then known by its scan code
// 0x48 alone. Shifted and plain keys share a scan code: "1" and "!" both give 0x02.
struct KeyCase {
  const char* scriptKey;
  uint8_t character;
  uint8_t scanCode;
};

// What a US PC keyboard gives for the script's keys.
constexpr KeyCase kKeys[] = {
    {"a", 'a', 0x1E},     {"A", 'A', 0x1E},    {"q", 'q', 0x10},   {"Q", 'Q', 0x10},
    {"z", 'z', 0x2C},     {"m", 'm', 0x32},    {"1", '1', 0x02},   {"!", '!', 0x02},
    {"0", '0', 0x0B},     {")", ')', 0x0B},    {"5", '5', 0x06},   {"+", '+', 0x0D},
    {"=", '=', 0x0D},     {"-", '-', 0x0C},    {"?", '?', 0x35},   {"/", '/', 0x35},
    {"\\", '\\', 0x2B},   {"'", '\'', 0x28},   {"\"", '"', 0x28},  {"~", '~', 0x29},
    {"Enter", 13, 0x1C},  {"Esc", 27, 0x01},   {"Backspace", 8, 0x0E},
    {"Tab", 9, 0x0F},     {"Space", 32, 0x39}, {"Up", 0, 0x48},    {"Down", 0, 0x50},
    {"Left", 0, 0x4B},    {"Right", 0, 0x4D},  {"Home", 0, 0x47},  {"End", 0, 0x4F},
    {"PgUp", 0, 0x49},    {"PgDn", 0, 0x51},   {"Ins", 0, 0x52},   {"Del", 0, 0x53},
    {"F1", 0, 0x3B},      {"F10", 0, 0x44},    {"enter", 13, 0x1C},
};

class KeyboardTest : public MachineTest {};

TEST_F(KeyboardTest, ScriptKeysGiveThePcCharacterAndScanCode) {
  for (const KeyCase& c : kKeys) {
    StartHeadless(std::string("key ") + c.scriptKey + "\n");
    const BiosKey key = BiosReadKey();
    EXPECT_EQ(key.character, c.character) << c.scriptKey;
    EXPECT_EQ(key.scanCode, c.scanCode) << c.scriptKey;
    // One script key must give exactly one key press, with nothing left behind it.
    EXPECT_FALSE(BiosKeyWaiting()) << c.scriptKey;
  }
}

TEST_F(KeyboardTest, TestLooksWithoutRemoving) {
  StartHeadless("key x\n");
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(BiosReadKey().character, 'x');
  EXPECT_FALSE(BiosKeyWaiting());
}

TEST_F(KeyboardTest, BufferHoldsFifteenKeysAndDropsTheSixteenth) {
  StartHeadless("type abcdefghijklmnop\n");  // 16 keys at once
  std::string read;
  while (BiosKeyWaiting()) read += static_cast<char>(BiosReadKey().character);
  EXPECT_EQ(read, "abcdefghijklmno");
}

TEST_F(KeyboardTest, BufferTakesKeysAgainOnceRead) {
  StartHeadless("type abcdefghijklmno\nwait 1\ntype pq\n");
  // This read must come before the wait: it brings the full buffer down to 14 keys before the
  // script types again.
  EXPECT_EQ(BiosReadKey().character, 'a');
  WaitForRetrace();
  std::string read;
  while (BiosKeyWaiting()) read += static_cast<char>(BiosReadKey().character);
  EXPECT_EQ(read, "bcdefghijklmnop");  // room for one: 'p' in, 'q' dropped
}

TEST_F(KeyboardTest, WaitingReadSeesTimePass) {
  StartHeadless("wait 100\nkey k\n");
  EXPECT_EQ(BiosReadKey().character, 'k');
  // The read itself lets the retraces pass, as the test makes no other wait; the count shows that
  // the key came at retrace 100 and not sooner.
  EXPECT_EQ(RetraceCount(), 100u);
}

}  // namespace
