#include "platform/machine/machine.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/core/background_work.h"
#include "platform/core/keep_request.h"
#include "platform/core/machine_clock.h"
#include "platform/core/program_end.h"
#include "platform/core/stop_signal.h"
#include "platform/files/protected_files.h"
#include "platform/machine/machine_state.h"
#include "platform/machine/recording_control.h"
#include "platform/pc/display.h"
#include "platform/pc/display_internal.h"
#include "platform/pc/keyboard_internal.h"
#include "platform/pc/mouse_internal.h"
#include "platform/pc/random_internal.h"
#include "platform/pc/runtime_internal.h"
#include "platform/script/settings.h"

namespace platform {

namespace detail {

namespace {

MachineState& State() {
  static MachineState state;
  return state;
}

// A program that returns from main gets its end's work done too.
void FinishAtExit() { FinishMachine(); }

void RegisterFinishAtExit() {
  static const bool registered = std::atexit(FinishAtExit) == 0;
  (void)registered;
}

}  // namespace

MachineState& Machine() { return State(); }

// A setting naming a protected file is refused as a bad value would have
// been, had the file been known then; its recording is dropped unwritten.
void RefuseProtectedSettings() {
  MachineState& machine = Machine();
  const std::pair<const char*, std::string*> settings[] = {
      {"QRB_DUMP", &machine.settings.dumpPath}, {"QRB_RECORD", &machine.settings.recordPath}};
  for (const auto& [name, path] : settings) {
    if (path->empty()) continue;
    const std::optional<std::string> why = WhyProtected(*path);
    if (!why) continue;
    std::fprintf(stderr, "%s: cannot write '%s': %s\n", name, path->c_str(), why->c_str());
    machine.recorder.Drop(RecordingOwner::Settings);
    machine.settings.dumpPath.clear();
    EndMachine(2);
  }
}

void UseBackend(std::unique_ptr<DisplayBackend> backend) { Machine().backend = std::move(backend); }

void FinishMachine() {
  MachineState& machine = Machine();
  if (machine.finished) return;
  machine.finished = true;
  FinishBackgroundWork();
  const std::string& path = machine.settings.dumpPath;
  if (!path.empty() && CurrentVideoMode() == VideoMode::Graphics && !WriteFrameDump(path)) {
    std::fprintf(stderr, "QRB_DUMP: cannot write '%s'\n", path.c_str());
  }
  EndRecordings();
  if (machine.backend && machine.backend->ScreenOpen()) machine.backend->CloseScreen();
  std::fflush(stdout);
}

void EndMachine(int code) {
  FinishMachine();
  const MachineState& machine = Machine();
  if (machine.backend && machine.backend->LeftAThreadBehind()) EndMachineAtOnce(code);
  std::exit(code);
}

void EndMachineAtOnce(int code) {
  FinishMachine();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace detail

void ResetMachine() {
  // What is under way ends first: the work beside the program, the
  // recordings and the screen.
  FinishBackgroundWork();
  detail::MachineState& machine = detail::Machine();
  machine.recorder.StopAll(detail::ClockRetraces());
  if (machine.backend && machine.backend->ScreenOpen()) machine.backend->CloseScreen();
  // Then every part's state, the core first, then the PC's devices, each
  // by its own reset, the file layer and the machine's own. The stop
  // request stays a lone flag, as the signal handler writes it.
  detail::ClearStopRequest();
  detail::programEndState = {};
  detail::keepRequestState = {};
  detail::clockState = {};
  detail::ResetDisplayState();
  detail::ResetTypeAheadState();
  detail::ResetMouseState();
  detail::ResetRandomState();
  detail::ResetCommandLine();
  detail::protectedFilesState = {};
  machine = {};
}

void StartMachine(const MachineSettings& settings, const std::vector<std::string>& arguments,
                  std::string_view programName, const ProtectedPlaces& protectedPlaces) {
  ResetMachine();
  detail::ProtectPlaces(protectedPlaces);
  std::vector<detail::ScriptCommand> commands;
  if (auto problem = detail::LoadScript(settings, commands)) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    std::exit(2);
  }
  detail::MachineState& machine = detail::Machine();
  machine.settings = settings;
  detail::RefuseProtectedSettings();
  machine.programName = std::string(programName);
  machine.windowTitle = machine.programName;
  machine.script.Load(std::move(commands));
  detail::ResetClock(settings.display == DisplayKind::Headless ? detail::ClockKind::Virtual
                                                               : detail::ClockKind::Real);
  detail::mouseState.present = settings.mousePresent;
  detail::commandLine = {std::string(programName), arguments};
  detail::StartSettingsRecording();
  detail::RegisterFinishAtExit();
}

void StartMachine(int argc, char** argv, std::string_view programName,
                  const ProtectedPlaces& protectedPlaces) {
  // The signals are answered from the start: a script read from a pipe
  // may wait, and a dump may meet the file size limit.
  detail::InstallStopSignals();
  // The settings' outputs are tried only outside the protected places.
  detail::ProtectPlaces(protectedPlaces);
  const MachineSettings settings = SettingsFromEnvironment();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  // The start clears the stop request; one arriving meanwhile waits until
  // it is done.
  sigset_t stops;
  sigemptyset(&stops);
  for (const int stop : detail::kStopSignals) sigaddset(&stops, stop);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &stops, &before);
  StartMachine(settings, arguments, programName, protectedPlaces);
  if (argc > 0) detail::commandLine.programPath = argv[0];
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace platform
