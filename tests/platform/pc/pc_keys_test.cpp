// The US PC keyboard's table: a key for every printable character, and
// none for what the keyboard does not have.
#include "platform/pc/pc_keys.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(PcKeys, EveryPrintableCharacterHasAKey) {
  for (int c = 32; c <= 126; ++c) {
    const auto key = KeyForCharacter(static_cast<char>(c));
    ASSERT_TRUE(key.has_value()) << c;
    EXPECT_EQ(key->character, c);
    EXPECT_NE(key->scanCode, 0);
  }
  EXPECT_FALSE(KeyForCharacter('\x7f').has_value());
  EXPECT_FALSE(KeyForCharacter('\x80').has_value());
  EXPECT_FALSE(KeyForName("F11").has_value());
  EXPECT_FALSE(KeyForName("").has_value());
}

}  // namespace
