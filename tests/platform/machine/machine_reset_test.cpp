/*
 * Changes one part of the machine at a time and checks that a reset brings it back to its state at
 * program start. The table kParts pairs a change with a check, and two tests walk through it: one
 * resets through ResetMachine, the other through the device's own reset where a row names one. The
 * handler rows share the flag handlerCalled, which both tests clear before a row begins.
 */
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/keep_request.h"
#include "platform/core/program_end.h"
#include "platform/files/protected_files.h"
#include "platform/machine/machine.h"
#include "platform/machine/window_title.h"
#include "platform/pc/display.h"
#include "platform/pc/display_internal.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keyboard_internal.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/mouse_internal.h"
#include "platform/pc/random.h"
#include "platform/pc/random_internal.h"
#include "platform/pc/runtime.h"
#include "platform/pc/runtime_internal.h"
#include "tests/platform/platform_test_support.h"

namespace {

using namespace platform;
using platform_test::MachineTest;

// One flag serves all three handlers, as a row installs at most one of them. Nothing clears it
// within a row, so once a handler has run, a check that reads it stays false until the next row.
bool handlerCalled = false;
void NoteKeepNow() { handlerCalled = true; }
void NoteProgramEnd(ProgramEnd) { handlerCalled = true; }
void NoteMouse(uint16_t, uint16_t, uint16_t, uint16_t) { handlerCalled = true; }

// A part of the machine, how a program changes it, whether it is as at
// program start, and, for a device of the PC, the device's own reset.
struct PartCase {
  const char* part;
  // Runs twice per row in the first test, so it must work again after a reset.
  std::function<void()> change;
  // May itself act on the machine: the keep request check takes the request it looks for, and the
  // handler checks raise the event before they read the flag.
  std::function<bool()> atStart;
  // Stays null in a row that names no device reset; the second test skips such a row.
  void (*ownReset)() = nullptr;
};

void StartWith(bool mousePresent, const std::vector<std::string>& arguments) {
  MachineSettings settings;
  settings.display = DisplayKind::Headless;
  settings.mousePresent = mousePresent;
  StartMachine(settings, arguments, "changed");
}

// A change has to leave a value other than the starting one, or its check could not fail: colour 1
// starts as 0, 0, 42 and is written as 63, 63, 63; the pointer starts at 320, 100 and is moved to
// 10, 20.
const PartCase kParts[] = {
    {"random seed", [] { SetRandomSeed(77); }, [] { return RandomSeed() == 0; },
     detail::ResetRandomState},
    {"video mode", [] { SetVideoMode(VideoMode::Graphics); },
     [] { return CurrentVideoMode() == VideoMode::Text; }, detail::ResetDisplayState},
    {"video segment", [] { VideoSegment()[kFrameSize - 1] = 9; },
     [] { return VideoSegment()[kFrameSize - 1] == 0; }, detail::ResetDisplayState},
    {"colour table", [] { WriteColour(1, 63, 63, 63); },
     [] {
       uint8_t red = 0, green = 0, blue = 0;
       ReadColour(1, red, green, blue);
       return red == 0 && green == 0 && blue == 42;
     },
     detail::ResetDisplayState},
    {"type-ahead", [] { detail::PushKey({'a', 0x1E}); }, [] { return !BiosKeyWaiting(); },
     detail::ResetTypeAheadState},
    {"mouse present", [] { StartWith(false, {}); }, [] { return MouseDriverReset() == 0xFFFF; },
     detail::ResetMouseState},
    {"mouse pointer", [] { detail::MovePointer(10, 20); },
     [] {
       uint16_t x = 0, y = 0;
       MouseDriverState(x, y);
       return x == 320 && y == 100;
     },
     detail::ResetMouseState},
    {"mouse handler",
     [] {
       MouseUserHandler handler = NoteMouse;
       uint16_t mask = kMouseMoved;
       MouseDriverSwapHandler(handler, mask);
     },
     [] {
       detail::MovePointer(30, 40);  // one of the two is a move
       detail::MovePointer(31, 40);
       detail::DeliverMouseEvents();
       return !handlerCalled;
     },
     detail::ResetMouseState},
    {"command line", [] { StartWith(true, {"one", "two"}); },
     [] { return ArgumentCount() == 0 && Argument(0).empty(); }, detail::ResetCommandLine},
    {"window title", [] { SetWindowTitle("changed"); }, [] { return WindowTitle().empty(); }},
    {"keep request", [] { RequestKeepNow(); }, [] { return !TakeKeepNowRequest(); }},
    {"keep handler", [] { SetKeepNowHandler(NoteKeepNow); },
     [] {
       RequestKeepNow();
       detail::AnswerKeepNowRequest();
       // Takes back the request made above, so that none is left waiting when no handler is set.
       TakeKeepNowRequest();
       return !handlerCalled;
     }},
    {"end handler", [] { SetProgramEndHandler(NoteProgramEnd); },
     [] {
       detail::RunProgramEndHandler(ProgramEnd::StopSignal);
       return !handlerCalled;
     }},
    {"retraces", [] { WaitForRetrace(); }, [] { return RetraceCount() == 0; }},
    {"protected folder", [] { ProtectFolder(std::filesystem::temp_directory_path()); },
     [] { return !detail::WhyProtected(std::filesystem::temp_directory_path() / "x"); }},
    {"protected folders' test",
     [] { detail::ProtectPlaces({{}, [](const std::string&) { return true; }}); },
     [] { return !detail::WhyProtectedFolder(std::filesystem::temp_directory_path()); }},
};

class MachineResetTest : public MachineTest {};

// A part the reset forgets keeps what one test did for the next. Each
// change is seen by its check, which may undo it (a handler runs once).
TEST_F(MachineResetTest, PutsEveryPartBackAsAtProgramStart) {
  for (const PartCase& c : kParts) {
    handlerCalled = false;
    EXPECT_TRUE(c.atStart()) << c.part;
    c.change();
    ResetMachine();
    EXPECT_TRUE(c.atStart()) << c.part << " is not reset";
    // Repeats the change with no reset after it: the check must now fail, which shows that its
    // success above was owed to the reset and not to a change without effect.
    c.change();
    EXPECT_FALSE(c.atStart()) << c.part << " did not change";
    // The next row's first check expects the starting state, so this row's change is cleared here.
    ResetMachine();
  }
}

// Each device of the PC puts itself back; the machine's reset only calls
// them.
TEST_F(MachineResetTest, EachDeviceOfThePcResetsItself) {
  for (const PartCase& c : kParts) {
    if (c.ownReset == nullptr) continue;
    handlerCalled = false;
    c.change();
    c.ownReset();
    EXPECT_TRUE(c.atStart()) << c.part << " is not reset by its device";
  }
}

}  // namespace
