// Many quick strokes with the stroke tool through XTest, as a fast hand
// makes them: the button goes down, the pointer moves every millisecond or
// so, the button comes up, and the pointer goes on with no button down to
// a lane at the bottom of the canvas. A release the machine missed would
// leave the stroke drawing, and its line would reach the lane. At the end
// the lane is untouched, every stroke drew, and S and Q still work. A
// release the window never saw ends the stroke too.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "resource/image_pixels.h"
#include "resource/image_record.h"
#include "tests/support/child_process.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/real_window_test.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/window_point.h"
#include "tests/support/program_paths.h"

namespace e2e::window_strokes {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kStrokes = 100;
constexpr int kMovesPerStroke = 45;
// The colour picked from the strip at (kStripX, kStripY).
constexpr uint8_t kInk = kDotColour;
// The canvas: picture pixel (u, v) at frame pixel (73 + 2u, 9 + 2v).
constexpr uint16_t kCanvasLeft = 73;
constexpr uint16_t kCanvasTop = 9;
constexpr uint16_t kStrokeRows = 10;  // strokes on picture rows 4, 7, ... 31
constexpr uint16_t kLaneTop = 50;     // rows 50 to 92 stay blank
constexpr uint16_t kLaneU = 56;
constexpr uint16_t kLaneV = 80;

uint16_t StrokeRow(int stroke) { return static_cast<uint16_t>(4 + (stroke % kStrokeRows) * 3); }

// A picture of colour 0 only.
resource::ImageRecord BlankRecord() {
  resource::ImageRecord record;
  record.setPictureType(resource::kNormalPicture);
  return record;
}

class WindowStrokes : public e2e::RealWindowTest {};

TEST_F(WindowStrokes, EveryReleaseOfManyQuickStrokesReachesTheMachine) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", {BlankRecord()}));
  const fs::path& windowed = windowed_;
  const e2e::WindowGeometry* geometry = &geometry_;
  VirtualDisplay& display = *display_;
  const std::string& window = window_;
  const fs::path& errors = errors_;
  ChildProcess& editor = *program_;
  WindowUser& user = *user_;
  ASSERT_TRUE(user.Press("4"));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return display.WindowName(window).value_or("").ends_with(" - stroke"); }, 10s))
      << "the stroke tool is not chosen: " << display.WindowName(window).value_or("");
  ASSERT_TRUE(user.ClickAt(kStripX, kStripY));

  const auto at = [&](uint16_t u, uint16_t v) {
    const e2e::WindowPoint point =
        e2e::WindowPointOf(geometry->width, geometry->height,
                           static_cast<uint16_t>(kCanvasLeft + 2 * u),
                           static_cast<uint16_t>(kCanvasTop + 2 * v));
    return std::vector<std::string>{"mousemove", std::to_string(geometry->x + point.x),
                                    std::to_string(geometry->y + point.y)};
  };
  for (int stroke = 0; stroke < kStrokes; ++stroke) {
    const uint16_t v = StrokeRow(stroke);
    std::vector<std::string> hand = at(10, v);
    hand.insert(hand.end(), {"mousedown", "1"});
    for (int move = 1; move <= kMovesPerStroke; ++move) {
      const std::vector<std::string> step = at(static_cast<uint16_t>(10 + move * 2), v);
      hand.insert(hand.end(), step.begin(), step.end());
      hand.insert(hand.end(), {"sleep", "0.002"});
    }
    hand.insert(hand.end(), {"mouseup", "1"});
    const std::vector<std::string> lane = at(kLaneU, kLaneV);
    hand.insert(hand.end(), lane.begin(), lane.end());
    ASSERT_TRUE(display.Xdotool(hand).has_value()) << "stroke " << stroke;
  }

  const std::vector<uint8_t> blank = e2e::ReadBytes(windowed / "Resource.qrb");
  ASSERT_TRUE(user.Press("S"));
  std::vector<uint8_t> saved;
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        saved = e2e::ReadBytes(windowed / "Resource.qrb");
        return saved.size() == blank.size() && saved != blank;
      },
      15s))
      << "the strokes were not saved";
  for (uint16_t row = 0; row < kStrokeRows; ++row) {
    EXPECT_EQ(e2e::PictureColour(saved, 0, 30, StrokeRow(row)), kInk) << "stroke row " << row;
  }
  int strayPixels = 0;
  for (uint16_t v = kLaneTop; v < resource::kPictureHeight; ++v) {
    for (uint16_t u = 0; u < resource::kPictureWidth; ++u) {
      if (e2e::PictureColour(saved, 0, u, v) != 0) ++strayPixels;
    }
  }
  EXPECT_EQ(strayPixels, 0) << "a stroke went on after its button came up";
  ASSERT_TRUE(user.Press("Q"));
  EXPECT_EQ(editor.WaitForExit(10s), 0) << "Q did not end the editor: " << e2e::ReadText(errors);
}

// The button goes down on the canvas, the window is unmapped (which ends
// the display's grab for it), and the button comes up: the release goes to
// the desktop and the window never hears of it. The window finds it from
// the display's own button state, or the dot's stroke would go on for good
// and S never save.
TEST_F(WindowStrokes, AReleaseTheWindowNeverSawReachesTheMachine) {
  ASSERT_NO_FATAL_FAILURE(OpenWindow(QRB_EDITQRB_PATH, "EditQRB", {BlankRecord()}));
  VirtualDisplay& display = *display_;
  const std::string& window = window_;
  WindowUser& user = *user_;
  ASSERT_TRUE(user.ClickAt(kStripX, kStripY));
  ASSERT_TRUE(user.MoveTo(kCanvasX, kCanvasY));
  ASSERT_TRUE(display.Xdotool({"mousedown", "1"}).has_value());
  ASSERT_TRUE(e2e::WaitUntil(
      [&] { return display.WindowName(window).value_or("").ends_with(" *"); }, 10s))
      << "the press did not paint: " << display.WindowName(window).value_or("");

  ASSERT_TRUE(display.Xdotool({"windowunmap", "--sync", window}).has_value());
  ASSERT_TRUE(display.Xdotool({"mouseup", "1"}).has_value());
  ASSERT_TRUE(display.Xdotool({"windowmap", "--sync", window}).has_value());
  ASSERT_TRUE(display.Xdotool({"windowfocus", "--sync", window}).has_value());
  // S again and again: one that comes before the focus is lost.
  std::vector<uint8_t> saved;
  EXPECT_TRUE(e2e::WaitUntil(
      [&] {
        if (!user.Press("S")) return false;
        std::this_thread::sleep_for(200ms);
        saved = e2e::ReadBytes(windowed_ / "Resource.qrb");
        return e2e::PictureColour(saved, 0, kDotU, kDotV) == kInk;
      },
      20s))
      << "the stroke never ended: S did not save";
  ASSERT_TRUE(user.Press("Q"));
  EXPECT_EQ(program_->WaitForExit(10s), 0) << e2e::ReadText(errors_);
}

}  // namespace
}  // namespace e2e::window_strokes
