/*
 * Turns a plan into the text of an input script, one command a line, by playing a made-up session
 * against its own clock. Write repeats Step until the clock reaches the plan's retraces, then lets
 * go of the buttons and adds the ending. The clock advances in Wait alone, which also drops in
 * random keys as they fall due, so the actions need not deal with them. MoveTo, Press and Release
 * record the pointer and buttons as written, and later choices rest on that. All draws come from
 * one seeded generator, so adding or reordering one changes the rest of the script.
 */
#include "tests/robustness/random_script.h"

#include <array>
#include <string_view>
#include <vector>

namespace robustness {

namespace {

// splitmix64: small, and the same numbers everywhere, unlike the standard
// library's distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; 0 when n is 0.
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }
  // Both ends can come: Between(1, 3) draws 0 to 2 and gives 1, 2 or 3. low must not exceed high.
  uint32_t Between(uint32_t low, uint32_t high) { return low + Below(high - low + 1); }
  bool Percent(uint32_t chance) { return Below(100) < chance; }

 private:
  uint64_t state_;
};

struct Point {
  uint16_t x;
  uint16_t y;
};

struct Rect {
  uint16_t x1, y1, x2, y2;
  bool Contains(Point p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }
};

// The editor's Save and Quit buttons with two pixels to spare around them.
constexpr Rect kSaveButton{5, 8, 48, 20};
constexpr Rect kQuitButton{5, 36, 48, 48};

constexpr std::array<std::string_view, 25> kNamedKeys = {
    "Enter", "Esc", "Backspace", "Tab", "Space", "Up", "Down", "Left", "Right",
    "Home",  "End", "PgUp",      "PgDn", "Ins",  "Del", "F1", "F2",   "F3",
    "F4",    "F5",  "F6",        "F7",  "F8",   "F9",  "F10"};

// The editor's tool hot keys in tool order.
constexpr std::string_view kToolKeys = "789456123";

constexpr uint16_t kLastPicture = 150;
// A step through the pictures that meets every one of the 151 in turn.
constexpr uint16_t kPictureStride = 37;
// Visits of a sweep in one editor script: enough to meet every picture.
constexpr uint32_t kVisits = 170;

class ScriptWriter {
 public:
  explicit ScriptWriter(const ScriptPlan& plan) : plan_(plan), random_(plan.seed) {
    for (char c = '!'; c <= '~'; ++c) AddKeyIfAllowed(std::string(1, c));
    for (std::string_view name : kNamedKeys) AddKeyIfAllowed(std::string(name));
    ScheduleKey();
    // Whole division: 20000 retraces give a gap of 117. Below 170 retraces the gap is 0,
    // nextVisit_ stays 0 and every step of an editor script is a visit.
    visitGap_ = plan.retraces / kVisits;
  }

  std::string Write() {
    while (time_ < plan_.retraces) Step();
    Release(Button::Left);
    Release(Button::Right);
    // Written with Line and not Wait, so no random key can fall into the ending. These 30 retraces
    // come on top of the plan's.
    Line("wait 30");
    if (!plan_.endDump.empty()) Line("dump " + plan_.endDump);
    if (plan_.program == Program::Editor) {
      // A message box may be waiting; the first Q then only dismisses it.
      Line("key Q\nwait 30\nkey Q\nwait 30\nkey Q");
    } else {
      // One for a title wait, one to end the show, one for the last wait.
      Line("key Space\nkey Space\nkey Space");
    }
    return std::move(script_);
  }

 private:
  enum class Button : uint8_t { Left, Right };

  bool Editor() const { return plan_.program == Program::Editor; }

  // Filters while the list is built, so that Wait can draw from keys_ without a check of its own.
  void AddKeyIfAllowed(const std::string& key) {
    if (Editor()) {
      // Quitting early would end the run before its input.
      if (key == "Q" || key == "q" || key == "PgDn") return;
      if (!plan_.savesAllowed && (key == "S" || key == "s" || key == "Del")) return;
    }
    keys_.push_back(key);
  }

  bool PressAllowedAt(Point p) const {
    if (!Editor()) return true;
    if (kQuitButton.Contains(p)) return false;
    return plan_.savesAllowed || !kSaveButton.Contains(p);
  }

  void Line(const std::string& text) {
    script_ += text;
    script_ += '\n';
  }

  void ScheduleKey() {
    // keyGap 12 gives 1 to 24 retraces. The least is 1, so the next key lies beyond time_ and the
    // loop in Wait moves on. UINT64_MAX is a time no wait reaches.
    nextKey_ = plan_.keyGap == 0 ? UINT64_MAX : time_ + random_.Between(1, 2 * plan_.keyGap);
  }

  // Lets retraces pass; keys fall due on the way.
  void Wait(uint32_t retraces) {
    const uint64_t end = time_ + retraces;
    // At time 10 with keys due at 12 and 20, Wait(5) writes "wait 2", the key and "wait 3": the
    // parts still add up to 5.
    while (nextKey_ <= end) {
      if (nextKey_ > time_) Line("wait " + std::to_string(nextKey_ - time_));
      time_ = nextKey_;
      Line("key " + keys_[random_.Below(static_cast<uint32_t>(keys_.size()))]);
      ScheduleKey();
    }
    if (end > time_) Line("wait " + std::to_string(end - time_));
    time_ = end;
  }

  void MoveTo(Point p) {
    pointer_ = p;
    Line("move " + std::to_string(p.x) + " " + std::to_string(p.y));
  }

  Point AnyPoint() {
    // Elements in braces are evaluated left to right, so x gets the first draw and y the second
    // with every compiler.
    return {static_cast<uint16_t>(random_.Below(320)), static_cast<uint16_t>(random_.Below(200))};
  }

  Point Near(Point p, uint16_t reach) {
    const auto shift = [&](uint16_t v, uint16_t limit) {
      // Signed, so that a point can go below 0 before it is clamped: from 5 with a reach of 30, a
      // draw of 10 gives -15, which becomes 0.
      const int moved = v + static_cast<int>(random_.Between(0, 2u * reach)) - reach;
      return static_cast<uint16_t>(moved < 0 ? 0 : (moved > limit ? limit : moved));
    };
    return {shift(p.x, 319), shift(p.y, 199)};
  }

  // A place the editor's controls answer at.
  Point PlaceOfInterest() {
    // Case 9, a point on the Save button, can be drawn only when saves are allowed; 7 and 8 fall
    // to the default.
    switch (random_.Below(Editor() && plan_.savesAllowed ? 10 : 9)) {
      case 0: {
        const uint16_t tool = static_cast<uint16_t>(random_.Below(9));
        return {static_cast<uint16_t>(11 + 15 * (tool % 3)), static_cast<uint16_t>(70 + 14 * (tool / 3))};
      }
      case 1:
        return {59, static_cast<uint16_t>(10 + 6 * random_.Below(16))};
      case 2:
        return {309, static_cast<uint16_t>(25 + random_.Below(kLastPicture + 1))};
      case 3:
        return {309, random_.Percent(50) ? uint16_t{16} : uint16_t{184}};
      case 4: {
        constexpr std::array<uint16_t, 3> sliders = {19, 34, 49};
        return {sliders[random_.Below(3)], static_cast<uint16_t>(random_.Between(125, 188))};
      }
      case 5:
        return {26, 56};
      case 6:
        return {26, 28};
      case 9:
        return {26, 14};
      default:
        return {static_cast<uint16_t>(random_.Between(72, 295)),
                static_cast<uint16_t>(random_.Between(8, 193))};
    }
  }

  // Writes nothing for a button already down. Where a press is barred, the pointer first moves to
  // random points until one is allowed. Only the point of the press is checked; a drag may cross
  // the buttons afterwards.
  void Press(Button button) {
    bool& down = button == Button::Left ? leftDown_ : rightDown_;
    if (down) return;
    while (!PressAllowedAt(pointer_)) MoveTo(AnyPoint());
    Line(button == Button::Left ? "down left" : "down right");
    down = true;
  }

  void Release(Button button) {
    bool& down = button == Button::Left ? leftDown_ : rightDown_;
    if (!down) return;
    Line(button == Button::Left ? "up left" : "up right");
    down = false;
  }

  void Click(Button button, Point p) {
    MoveTo(p);
    Press(button);
    Wait(1);
    Release(button);
    Wait(random_.Between(1, 3));
  }

  Button AnyButton() { return random_.Percent(70) ? Button::Left : Button::Right; }

  void Drag() {
    const Button button = AnyButton();
    Press(button);
    const uint32_t moves = random_.Between(2, 8);
    for (uint32_t m = 0; m < moves; ++m) {
      MoveTo(random_.Percent(75) ? Near(pointer_, 30) : AnyPoint());
      Wait(random_.Between(1, 4));
    }
    Release(button);
    Wait(random_.Between(1, 3));
  }

  // The next tool, colour and picture of a sweep that meets them all, and a
  // stroke with them on the canvas.
  void Visit() {
    // With the left button still held, Press would write nothing and the clicks below would lack
    // their presses.
    Release(Button::Left);
    Release(Button::Right);
    Line("key " + std::string(1, kToolKeys[visitTool_]));
    Wait(2);
    Click(Button::Left, {59, static_cast<uint16_t>(10 + 6 * visitColour_)});
    Click(Button::Left, {309, static_cast<uint16_t>(25 + visitPicture_)});
    MoveTo({static_cast<uint16_t>(random_.Between(72, 295)),
            static_cast<uint16_t>(random_.Between(8, 193))});
    Drag();
    visitTool_ = (visitTool_ + 1) % 9;
    visitColour_ = (visitColour_ + 1) % 16;
    // 151 is prime, so steps of 37 repeat only after all the pictures: 0, 37, 74, 111, 148, then
    // 185 - 151 = 34.
    visitPicture_ = (visitPicture_ + kPictureStride) % (kLastPicture + 1);
    // Counts from the planned time, not from time_, so a late visit does not push back those after
    // it.
    nextVisit_ += visitGap_;
  }

  void Step() {
    if (Editor() && time_ >= nextVisit_) {
      Visit();
      return;
    }
    const uint32_t roll = random_.Below(100);
    if (roll < 25) {
      MoveTo(AnyPoint());
      Wait(random_.Below(4));
    } else if (roll < 40) {
      if (Editor()) {
        MoveTo(PlaceOfInterest());
      } else {
        MoveTo(Near(pointer_, 40));
      }
      Wait(random_.Below(3));
    } else if (roll < 55) {
      const Button button = AnyButton();
      const bool down = button == Button::Left ? leftDown_ : rightDown_;
      if (down) {
        Release(button);
      } else {
        Press(button);
      }
      Wait(random_.Between(1, 6));
    } else if (roll < 70) {
      Drag();
    } else {
      Wait(random_.Between(1, 40));
    }
  }

  // A reference, so the plan has to outlive the writer.
  const ScriptPlan& plan_;
  Random random_;
  std::vector<std::string> keys_;
  std::string script_;
  uint64_t time_ = 0;
  uint64_t nextKey_ = UINT64_MAX;
  Point pointer_{0, 0};
  bool leftDown_ = false;
  bool rightDown_ = false;
  uint16_t visitTool_ = 0;
  uint16_t visitColour_ = 0;
  uint16_t visitPicture_ = 0;
  uint64_t visitGap_ = 0;
  uint64_t nextVisit_ = 0;
};

}  // namespace

std::string RandomScript(const ScriptPlan& plan) { return ScriptWriter(plan).Write(); }

}  // namespace robustness
