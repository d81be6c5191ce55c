/*
 * Turns key presses and typed text into BIOS keys. A press is first tested for the window's own
 * actions; what is left is looked up by usage number in two tables, whose names go through
 * KeyForName. Typed text takes another path, character by character through KeyForCharacter. A
 * letter or digit key gives nothing by usage and has to arrive as text, so one press does not
 * count twice.
 */
#include "platform/screen/window_keys.h"

#include <array>

#include "platform/pc/pc_keys.h"

namespace platform::detail {

namespace {

struct UsageName {
  uint16_t usage;
  std::string_view name;
};

constexpr std::array<UsageName, 25> kKeys{{
    {kUsageEnter, "Enter"},       {0x29, "Esc"},    {0x2A, "Backspace"}, {0x2B, "Tab"},
    {0x3A, "F1"},                 {0x3B, "F2"},     {0x3C, "F3"},        {0x3D, "F4"},
    {0x3E, "F5"},                 {0x3F, "F6"},     {0x40, "F7"},        {0x41, "F8"},
    {0x42, "F9"},                 {0x43, "F10"},    {0x49, "Ins"},       {0x4A, "Home"},
    {0x4B, "PgUp"},               {0x4C, "Del"},    {0x4D, "End"},       {0x4E, "PgDn"},
    {0x4F, "Right"},              {0x50, "Left"},   {0x51, "Down"},      {0x52, "Up"},
    {kUsageKeypadEnter, "Enter"},
}};

// The keypad's keys that move the cursor while Num Lock is off. Keypad 5
// gives no key then, as on the PC.
constexpr std::array<UsageName, 10> kKeypadNavigation{{
    {0x59, "End"},  {0x5A, "Down"}, {0x5B, "PgDn"}, {0x5C, "Left"}, {0x5E, "Right"},
    {0x5F, "Home"}, {0x60, "Up"},   {0x61, "PgUp"}, {0x62, "Ins"},  {0x63, "Del"},
}};

template <size_t N>
std::optional<BiosKey> Find(const std::array<UsageName, N>& table, uint16_t usage) {
  for (const UsageName& entry : table) {
    if (entry.usage == usage) return KeyForName(entry.name);
  }
  return std::nullopt;
}

}  // namespace

std::optional<BiosKey> KeyForUsage(uint16_t usage, bool numLock) {
  // This table ignores Num Lock, so keypad Enter gives Enter in either state; that is why it
  // stands here and not among the keypad's navigation keys.
  if (auto key = Find(kKeys, usage)) return key;
  if (!numLock) return Find(kKeypadNavigation, usage);
  return std::nullopt;
}

WindowKey WindowKeyFor(uint16_t usage, bool alt, bool numLock) {
  const bool enter = usage == kUsageEnter || usage == kUsageKeypadEnter;
  // Tested before the lookup, since KeyForUsage knows both Enter keys and would pass Enter on to
  // the program.
  if (enter && alt) return {WindowAction::ToggleFullScreen, std::nullopt};
  if (usage == kUsageF12) return {WindowAction::WriteShot, std::nullopt};
  if (usage == kUsageF11) return {WindowAction::ToggleRecording, std::nullopt};
  return {WindowAction::None, KeyForUsage(usage, numLock)};
}

std::vector<BiosKey> KeysForText(std::string_view text) {
  std::vector<BiosKey> keys;
  for (const char character : text) {
    // Every byte of a multi-byte UTF-8 character fails this test: it is negative where char is
    // signed and above '~' where it is not. Tab and line ends are dropped too, as those keys come
    // by usage.
    if (character < ' ' || character > '~') continue;
    if (auto key = KeyForCharacter(character)) keys.push_back(*key);
  }
  return keys;
}

}  // namespace platform::detail
