/*
 * Opens an output file for each of three recording owners, Settings, Script and Window, and hands
 * it to the one ScreenRecorder in the machine state. The file is opened before the recorder is
 * called, so a failed open leaves the recorder untouched; only the failure of the settings' file
 * ends the program. Stops and frames carry the clock's current retrace count.
 */
#include "platform/machine/recording_control.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/machine_clock.h"
#include "platform/files/numbered_file.h"
#include "platform/machine/machine_state.h"

namespace platform::detail {

namespace {

// The mark follows the Window owner alone, so a recording from the settings or a script does not
// show. Before the first switch to graphics there is no backend to tell; RecordFrame repeats the
// call at each frame.
void ShowRecordingMark() {
  MachineState& machine = Machine();
  if (machine.backend) machine.backend->ShowRecording(machine.recorder.Recording(RecordingOwner::Window));
}

}  // namespace

void StartSettingsRecording() {
  const std::string& path = Machine().settings.recordPath;
  if (path.empty()) return;
  NewOutput output;
  if (const auto why = OpenNewOutput(path, output)) {
    std::fprintf(stderr, "QRB_RECORD: cannot write '%s': %s\n", path.c_str(), why->c_str());
    std::exit(2);
  }
  Machine().recorder.Start(RecordingOwner::Settings, std::move(output), "QRB_RECORD");
}

void ApplyRecordCommand(const ScriptCommand& command) {
  ScreenRecorder& recorder = Machine().recorder;
  if (command.action == ScriptAction::RecordStop) {
    recorder.Stop(RecordingOwner::Script, ClockRetraces());
    return;
  }
  const std::string label = "QRB_INPUT: line " + std::to_string(command.line);
  NewOutput output;
  if (const auto why = OpenNewOutput(command.path, output)) {
    std::fprintf(stderr, "%s: cannot write '%s': %s\n", label.c_str(),
                 PrintableText(command.path).c_str(), why->c_str());
    return;
  }
  recorder.Start(RecordingOwner::Script, std::move(output), label);
}

void ToggleWindowRecording() {
  ScreenRecorder& recorder = Machine().recorder;
  if (recorder.Recording(RecordingOwner::Window)) {
    EndWindowRecording();
    return;
  }
  const NumberedFile file = CreateNumberedFile({}, "qrb-rec", "gif");
  if (file.descriptor < 0) {
    std::fprintf(stderr, "F11: %s\n", file.problem.c_str());
    return;
  }
  recorder.Start(RecordingOwner::Window, {file.descriptor, file.path.string(), {}}, "F11");
  ShowRecordingMark();
}

void EndWindowRecording() {
  ScreenRecorder& recorder = Machine().recorder;
  if (!recorder.Recording(RecordingOwner::Window)) return;
  const std::filesystem::path written = recorder.Stop(RecordingOwner::Window, ClockRetraces());
  ShowRecordingMark();
  // With an empty path there is nothing to hand over or name.
  if (written.empty()) return;
  MachineState& machine = Machine();
  // When the backend answers true, the line on stderr is left out; with no backend, or on false,
  // that line names the file.
  if (machine.backend && machine.backend->HandOverRecording(written)) return;
  std::fprintf(stderr, "F11: wrote %s\n", written.c_str());
}

void RecordFrame() {
  Machine().recorder.FrameShown(ClockRetraces());
  ShowRecordingMark();
}

void EndRecordings() {
  // Ends first and on its own, because StopAll alone would skip the mark, the hand-over and the
  // line that names the file.
  EndWindowRecording();
  Machine().recorder.StopAll(ClockRetraces());
}

}  // namespace platform::detail
