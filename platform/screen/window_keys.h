// What a real keyboard's keys give the BIOS. Printable characters come as
// the text the host typed (its layout, Shift and Caps Lock already applied);
// every other key comes by its position, numbered as the USB keyboard usage
// table numbers keys (SDL's scancodes follow that table).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc/keyboard.h"

namespace platform::detail {

// USB keyboard usages the window treats specially.
inline constexpr uint16_t kUsageEnter = 0x28;
inline constexpr uint16_t kUsageKeypadEnter = 0x58;
inline constexpr uint16_t kUsageF11 = 0x44;
inline constexpr uint16_t kUsageF12 = 0x45;

// What a key press does to the window itself.
enum class WindowAction : uint8_t { None, ToggleFullScreen, WriteShot, ToggleRecording };

// A key press as the window sorts it: keys the window keeps for itself, or
// the BIOS key the program gets, or neither.
struct WindowKey {
  WindowAction action = WindowAction::None;
  std::optional<BiosKey> bios;
};

// The BIOS key for a key that types no text: Enter, Esc, Backspace, Tab,
// the arrows and the navigation block, F1 to F10, and the keypad's
// navigation keys while Num Lock is off. Nothing for any other key (with
// Num Lock on the keypad types digits, which come as text).
std::optional<BiosKey> KeyForUsage(uint16_t usage, bool numLock);

// Alt+Enter (either Enter) switches full screen, F12 takes a shot and F11
// starts or ends a recording, with whatever other modifiers; none of them
// reaches the program. F11 and F12 are
// not on a PC keyboard, so the program never sees them. Every other key is
// KeyForUsage's.
WindowKey WindowKeyFor(uint16_t usage, bool alt, bool numLock);

// One BIOS key for each printable ASCII character of typed text (UTF-8);
// characters a US PC keyboard cannot type are left out.
std::vector<BiosKey> KeysForText(std::string_view text);

}  // namespace platform::detail
