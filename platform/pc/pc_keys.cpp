/*
 * Looks keys up in two constant tables, one by character and one by name. KeyForCharacter answers
 * space and four control characters from a switch before it turns to the key caps; KeyForName
 * compares names with ASCII case folded. Either returns nothing when there is no match, so callers
 * must test the result.
 */
#include "platform/pc/pc_keys.h"

#include <array>
#include <cstdint>

namespace platform {

namespace {

// The printable keys of the US layout: the unshifted and shifted character
// of each key with its scan code.
struct KeyCap {
  char plain;
  char shifted;
  uint8_t scanCode;
};

// Two characters on each of 47 caps cover codes 33 to 126 once each, so the first match is the
// only one; a new cap must not repeat a character.
constexpr std::array<KeyCap, 47> kKeyCaps{{
    {'1', '!', 0x02},  {'2', '@', 0x03},  {'3', '#', 0x04},  {'4', '$', 0x05},
    {'5', '%', 0x06},  {'6', '^', 0x07},  {'7', '&', 0x08},  {'8', '*', 0x09},
    {'9', '(', 0x0A},  {'0', ')', 0x0B},  {'-', '_', 0x0C},  {'=', '+', 0x0D},
    {'q', 'Q', 0x10},  {'w', 'W', 0x11},  {'e', 'E', 0x12},  {'r', 'R', 0x13},
    {'t', 'T', 0x14},  {'y', 'Y', 0x15},  {'u', 'U', 0x16},  {'i', 'I', 0x17},
    {'o', 'O', 0x18},  {'p', 'P', 0x19},  {'[', '{', 0x1A},  {']', '}', 0x1B},
    {'a', 'A', 0x1E},  {'s', 'S', 0x1F},  {'d', 'D', 0x20},  {'f', 'F', 0x21},
    {'g', 'G', 0x22},  {'h', 'H', 0x23},  {'j', 'J', 0x24},  {'k', 'K', 0x25},
    {'l', 'L', 0x26},  {';', ':', 0x27},  {'\'', '"', 0x28}, {'`', '~', 0x29},
    {'\\', '|', 0x2B}, {'z', 'Z', 0x2C},  {'x', 'X', 0x2D},  {'c', 'C', 0x2E},
    {'v', 'V', 0x2F},  {'b', 'B', 0x30},  {'n', 'N', 0x31},  {'m', 'M', 0x32},
    {',', '<', 0x33},  {'.', '>', 0x34},  {'/', '?', 0x35},
}};

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

// Enter, Esc, Backspace, Tab and Space also stand in KeyForCharacter's switch; a change to their
// pairs belongs in both places.
constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"Enter", {13, 0x1C}},    {"Esc", {27, 0x01}},     {"Backspace", {8, 0x0E}},
    {"Tab", {9, 0x0F}},       {"Space", {32, 0x39}},   {"Up", {0, 0x48}},
    {"Down", {0, 0x50}},      {"Left", {0, 0x4B}},     {"Right", {0, 0x4D}},
    {"Home", {0, 0x47}},      {"End", {0, 0x4F}},      {"PgUp", {0, 0x49}},
    {"PgDn", {0, 0x51}},      {"Ins", {0, 0x52}},      {"Del", {0, 0x53}},
    {"F1", {0, 0x3B}},        {"F2", {0, 0x3C}},       {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},        {"F5", {0, 0x3F}},       {"F6", {0, 0x40}},
    {"F7", {0, 0x41}},        {"F8", {0, 0x42}},       {"F9", {0, 0x43}},
    {"F10", {0, 0x44}},
}};

// Folds A to Z alone, whatever the locale: 'Q' becomes 'q', while '1' stays.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The loop indexes both strings by one length, so they must be equally long; this also keeps
  // "F1" from matching "F10".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<BiosKey> KeyForCharacter(char character) {
  switch (character) {
    case ' ': return BiosKey{32, 0x39};
    case '\r': return BiosKey{13, 0x1C};
    case '\x1b': return BiosKey{27, 0x01};
    case '\b': return BiosKey{8, 0x0E};
    case '\t': return BiosKey{9, 0x0F};
    default: break;
  }
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.plain == character || cap.shifted == character) {
      // The character asked for goes into the key, so Shift shows only there: 'a' gives 97 and 'A'
      // gives 65, both with scan code 0x1E.
      return BiosKey{static_cast<uint8_t>(character), cap.scanCode};
    }
  }
  return std::nullopt;
}

// Names match without regard to case: "enter", "ESC" and "pgdn" serve too.
std::optional<BiosKey> KeyForName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (SameIgnoringCase(named.name, name)) return named.key;
  }
  return std::nullopt;
}

}  // namespace platform
