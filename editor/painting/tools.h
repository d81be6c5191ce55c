// The editor's nine painting tools. A tool's number is what its button
// gives editorState.currentTool; its row says what the window title calls
// it, which key chooses it and what the right button does on the canvas
// while it is the current tool.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace editor {

enum Tool : uint16_t {
  Dot,
  SmallBrush,
  LargeBrush,
  Stroke,
  Fill,
  FillEightWay,
  Jitter,
  Stamp,
  StampTransparent,
};

inline constexpr int kToolCount = 9;

// What a right-button press on the canvas does.
enum class RightButton : uint8_t {
  PickColour,       // takes the colour under the pointer
  SelectRectangle,  // drags a rectangle into the clipboard
};

struct ToolInfo {
  std::string_view name;
  char hotKey;  // laid out like a numeric keypad, as the buttons are
  RightButton rightButton;
};

// By tool number.
inline constexpr std::array<ToolInfo, kToolCount> kTools = {{
    {"dot", '7', RightButton::PickColour},
    {"small brush", '8', RightButton::PickColour},
    {"large brush", '9', RightButton::PickColour},
    {"stroke", '4', RightButton::PickColour},
    {"fill", '5', RightButton::PickColour},
    {"eight-way fill", '6', RightButton::PickColour},
    {"jitter", '1', RightButton::PickColour},
    {"stamp", '2', RightButton::SelectRectangle},
    {"transparent stamp", '3', RightButton::SelectRectangle},
}};

// The row of tool number `tool`, or nullptr for a number no button gives.
constexpr const ToolInfo* ToolOf(uint16_t tool) {
  return tool < kTools.size() ? &kTools[tool] : nullptr;
}

}  // namespace editor
