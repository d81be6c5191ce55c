#include "platform/core/device_calls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/core/clock_sleep.h"
#include "platform/core/keep_request.h"
#include "platform/core/machine_clock.h"
#include "platform/core/program_end.h"
#include "platform/core/stop_signal.h"
#include "platform/files/protected_files.h"
#include "platform/machine/machine_state.h"
#include "platform/machine/recording_control.h"
#include "platform/machine/window_title.h"
#include "platform/pc/keyboard_internal.h"
#include "platform/pc/mouse_internal.h"
#include "platform/recording/frame_files.h"
#include "platform/recording/frame_output.h"

namespace platform::detail {

namespace {

// The window's real input, handed to the devices as it comes.
class DeviceSink final : public InputSink {
 public:
  void KeyPressed(BiosKey key) override { PushKey(key); }
  void PointerMoved(uint16_t column, uint16_t row) override {
    MovePointer(static_cast<uint16_t>(column * 2), row);
  }
  void ButtonChanged(uint16_t button, bool down) override { ChangeButton(button, down); }
  void CloseRequested() override { Machine().closeRequested = true; }
  void RecordingToggled() override { ToggleWindowRecording(); }
  void ScreenLost(ScreenLoss why) override { Machine().screenLost = why; }
};

// A screen lost on its own ends the program as a closed window does, with
// a line that says what happened and its own exit code.
[[noreturn]] void EndForLostScreen(ScreenLoss why) {
  std::fprintf(stderr, "%s\n",
               why == ScreenLoss::DisplayGone
                   ? "Display lost: the connection to the display broke."
                   : "Display lost: another program destroyed the window.");
  RunProgramEndHandler(ProgramEnd::DisplayLost);
  EndMachineAtOnce(kDisplayLostExitCode);
}

bool WriteScriptFile(const ScriptCommand& command) {
  switch (command.action) {
    case ScriptAction::Dump: return WriteFrameDump(command.path);
    case ScriptAction::Shot: return WriteFrameShot(command.path);
    default: return WriteWindowTitle(command.path);
  }
}

void ApplyScriptCommand(const ScriptCommand& command) {
  switch (command.action) {
    case ScriptAction::Key:
      PushKey(command.key);
      break;
    case ScriptAction::Move:
      MovePointer(static_cast<uint16_t>(command.x * 2), command.y);
      break;
    case ScriptAction::Press:
    case ScriptAction::Release:
      ChangeButton(command.button, command.action == ScriptAction::Press);
      break;
    case ScriptAction::Dump:
    case ScriptAction::Shot:
    case ScriptAction::Title: {
      if (const auto why = WhyProtected(command.path)) {
        std::fprintf(stderr, "QRB_INPUT: line %u: cannot write '%s': %s\n", command.line,
                     PrintableText(command.path).c_str(), why->c_str());
        break;
      }
      const bool written = WriteScriptFile(command);
      if (!written) {
        std::fprintf(stderr, "QRB_INPUT: line %u: cannot write '%s'\n", command.line,
                     PrintableText(command.path).c_str());
      }
      break;
    }
    case ScriptAction::RecordStart:
    case ScriptAction::RecordStop:
      ApplyRecordCommand(command);
      break;
  }
}

bool ScreenShown() {
  const MachineState& machine = Machine();
  return machine.settings.display == DisplayKind::Window && machine.backend &&
         machine.backend->ScreenOpen();
}

// The recording takes the frame before the screen does, so its retrace is
// the one the program's wait ended at, however long the hand-over takes.
void Present() {
  MachineState& machine = Machine();
  machine.lastPresentRetrace = ClockRetraces();
  RecordFrame();
  bool changed = false;
  const uint32_t* pixels = machine.shownFrame.Current(changed);
  if (changed || machine.backend->NeedsRepaint()) machine.backend->Present(pixels);
}

// The longest a sleeping wait leaves the host to wake it: long enough to
// cost nothing, short enough for any host's timer (a browser's runs at
// most 24 days).
constexpr std::chrono::seconds kLongestSleep{60};

// A headless run may see QRB_MAX_FRAMES retraces; reaching the one after
// them stops it.
void CheckFrameLimit() {
  const MachineState& machine = Machine();
  if (CurrentClockKind() != ClockKind::Virtual) return;
  if (ClockRetraces() <= machine.settings.maxFrames) return;
  std::fprintf(stderr, "QRB_MAX_FRAMES: still running after %u retraces, stopped\n",
               machine.settings.maxFrames);
  EndMachine(124);
}

// The clock has come to a retrace's start: what is due is delivered and,
// with a screen, the frame presented. True when input came with it or
// since the last retrace wait ended, which the program may not have looked
// at yet.
bool RetraceStarted() {
  CheckFrameLimit();
  BeginPoll();
  if (ScreenShown()) Present();
  return std::exchange(Machine().inputSinceWait, false);
}

// Whether a wait may sleep past the next retrace until input comes: only
// with the screen shown (so on the real clock), not while input is
// delivered, and not while a recording waits for its first frame (it takes
// the next retrace's). Recorded frames are taken only when something
// changed, and nothing changes while the program sleeps.
bool MaySleep() {
  const MachineState& machine = Machine();
  return ScreenShown() && !machine.stepping && !machine.recorder.AwaitsFirstFrame();
}

// A stop signal that came ends the program, after its end's work.
void EndIfStopRequested() {
  if (!StopRequested()) return;
  RunProgramEndHandler(ProgramEnd::StopSignal);
  EndMachine(0);
}

}  // namespace

bool BeginPoll() {
  MachineState& machine = Machine();
  EndIfStopRequested();
  if (machine.stepping) return false;
  machine.stepping = true;
  bool arrived = false;
  if (ScreenShown() && (machine.inputDue || ClockRetraces() != machine.lastInputRetrace)) {
    machine.inputDue = false;
    machine.lastInputRetrace = ClockRetraces();
    DeviceSink sink;
    arrived = machine.backend->PollInput(sink);
  }
  if (machine.screenLost != ScreenLoss::None) EndForLostScreen(machine.screenLost);
  if (machine.closeRequested) {
    RunProgramEndHandler(ProgramEnd::WindowClosed);
    EndMachine(0);
  }
  arrived = machine.script.PlayDue(ClockRetraces(), ApplyScriptCommand) > 0 || arrived;
  DeliverMouseEvents();
  // Without a window the frame of a retrace is the one its first poll
  // finds, as a script's dump at that retrace does.
  if (!ScreenShown()) RecordFrame();
  const bool keptNow = AnswerKeepNowRequest();
  machine.stepping = false;
  if (arrived || keptNow) machine.inputSinceWait = true;
  return arrived;
}

void EndPoll(bool found) {
  if (CurrentClockKind() == ClockKind::Virtual) {
    ClockPollPassed();
    CheckFrameLimit();
    return;
  }
  if (found) return;
  if (!ScreenShown()) {
    ClockIdle();
    return;
  }
  // As on the virtual clock, a retrace holds kPollsPerRetrace polls: a poll
  // that finds nothing costs nothing until that many have found nothing in
  // this retrace, and then the rest of it is waited out, or until real
  // input comes. A program that polls without waiting for the retrace so
  // wakes about once a retrace rather than once a millisecond.
  MachineState& machine = Machine();
  const uint32_t retrace = ClockRetraces();
  if (retrace != machine.lastPresentRetrace) Present();
  if (retrace != machine.idleRetrace) {
    machine.idleRetrace = retrace;
    machine.idlePolls = 0;
  }
  if (++machine.idlePolls < kPollsPerRetrace) return;
  machine.backend->WaitForInput(ClockTimeToNextRetrace());
  machine.inputDue = true;
}

void RetraceWait() {
  ClockToNextRetrace();
  RetraceStarted();
}

// The loop it stands for waits one retrace after another and looks for
// input at the first poll of each (see device_calls.h). Asleep, the host
// wakes the machine when input comes; the machine then goes to the next
// retrace's start and takes the input there, as that loop would have. The
// first retrace is always waited for as such, so the frame drawn before
// the wait is presented at it.
void RetraceOrInputWait(uint32_t last) {
  MachineState& machine = Machine();
  ClockToNextRetrace();
  if (RetraceStarted()) return;
  while (MaySleep()) {
    uint64_t until = last;
    if (const auto due = machine.script.NextDue()) until = std::min(until, *due);
    const uint32_t now = ClockRetraces();
    if (until <= uint64_t{now} + 1) return;
    machine.backend->WaitForInput(std::min(ClockHostTimeToRetrace(static_cast<uint32_t>(until)),
                                           std::chrono::nanoseconds(kLongestSleep)));
    const uint32_t woke = ClockRetraces();
    ClockToRetrace(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{woke} + 1, until)));
    if (RetraceStarted() || ClockRetraces() >= until) return;
  }
}

void GraphicsModeEntered() {
  MachineState& machine = Machine();
  if (!machine.backend) {
    machine.backend = machine.settings.display == DisplayKind::Headless
                          ? MakeHeadlessBackend()
                          : MakeScreenBackend(machine.settings.windowScale);
  }
  if (machine.backend && machine.backend->ScreenOpen()) return;
  // The machine's time starts when the screen shows: the time the window
  // takes to open does not count, so the program's first retraces are
  // seen as it counts them. The retrace the screen opens in was begun
  // without it: like the frame its first poll found, it shows nothing.
  const auto asked = ClockHostNow();
  const bool opened = machine.backend && machine.backend->OpenScreen(machine.windowTitle);
  ClockLeaveOut(ClockHostNow() - asked);
  machine.lastPresentRetrace = ClockRetraces();
  if (opened) return;
  // A stop that ended the wait for the window ends the program as a stop.
  EndIfStopRequested();
  std::fprintf(stderr, "No window can be opened; QRB_DISPLAY=headless runs without one.\n");
  EndMachine(3);
}

void GraphicsModeLeft() {
  MachineState& machine = Machine();
  const std::string& path = machine.settings.dumpPath;
  if (!path.empty() && !WriteFrameDump(path)) {
    std::fprintf(stderr, "QRB_DUMP: cannot write '%s'\n", path.c_str());
  }
  EndWindowRecording();
  if (machine.backend && machine.backend->ScreenOpen()) machine.backend->CloseScreen();
}

}  // namespace platform::detail
