/*
 * Ties the setting, the script's record commands and the window's key to the one recorder in
 * Machine(), each under its own RecordingOwner. A recording starts with a file opened here and
 * handed to the recorder; frames and stops carry the current ClockRetraces(). A file that cannot
 * be opened ends the program for the setting, but costs the script and the window only a line on
 * stderr.
 */
#include "platform/recording_control.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/machine_clock.h"
#include "platform/machine_state.h"
#include "platform/numbered_file.h"

namespace platform::detail {

namespace {

// Opens the file for a new recording, emptied; -1 (errno set) when it
// cannot be. A FIFO without a reader is refused rather than waited for.
int OpenForRecording(const std::string& path) {
  const int descriptor =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return -1;
  // Taken off again once open, so that a write to a full pipe waits instead of failing with
  // EAGAIN.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return descriptor;
}

// Reads the state from the recorder, so it has to follow a start or stop, not precede it.
void ShowRecordingMark() {
  MachineState& machine = Machine();
  if (machine.backend) machine.backend->ShowRecording(machine.recorder.Recording(RecordingOwner::Window));
}

}  // namespace

void StartSettingsRecording() {
  const std::string& path = Machine().settings.recordPath;
  if (path.empty()) return;
  const int descriptor = OpenForRecording(path);
  if (descriptor < 0) {
    std::fprintf(stderr, "QRB_RECORD: %s\n", CannotWrite(path, errno).c_str());
    std::exit(2);
  }
  Machine().recorder.Start(RecordingOwner::Settings, descriptor, path, "QRB_RECORD");
}

// Every action but RecordStop is taken as a start.
void ApplyRecordCommand(const ScriptCommand& command) {
  ScreenRecorder& recorder = Machine().recorder;
  if (command.action == ScriptAction::RecordStop) {
    recorder.Stop(RecordingOwner::Script, ClockRetraces());
    return;
  }
  const std::string label = "QRB_INPUT: line " + std::to_string(command.line);
  const int descriptor = OpenForRecording(command.path);
  if (descriptor < 0) {
    // Saved at once, since PrintableText may change errno before CannotWrite gets it.
    const int error = errno;
    std::fprintf(stderr, "%s: %s\n", label.c_str(),
                 CannotWrite(PrintableText(command.path), error).c_str());
    return;
  }
  recorder.Start(RecordingOwner::Script, descriptor, command.path, label);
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
  recorder.Start(RecordingOwner::Window, file.descriptor, file.path, "F11");
  ShowRecordingMark();
}

// Does nothing when no window recording is on, so EndRecordings calls it without asking.
void EndWindowRecording() {
  ScreenRecorder& recorder = Machine().recorder;
  if (!recorder.Recording(RecordingOwner::Window)) return;
  const std::filesystem::path written = recorder.Stop(RecordingOwner::Window, ClockRetraces());
  ShowRecordingMark();
  if (written.empty()) return;
  MachineState& machine = Machine();
  if (machine.backend && machine.backend->HandOverRecording(written)) return;
  std::fprintf(stderr, "F11: wrote %s\n", written.c_str());
}

void RecordFrame() {
  Machine().recorder.FrameShown(ClockRetraces());
  ShowRecordingMark();
}

// The window's goes first: StopAll returns no path, so its file would be neither handed over nor
// named.
void EndRecordings() {
  EndWindowRecording();
  Machine().recorder.StopAll(ClockRetraces());
}

}  // namespace platform::detail
