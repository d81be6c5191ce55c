// Starting and ending the machine's recordings: QRB_RECORD for the whole
// run, the script's `record start` and `record stop`, F11 in the window.
#pragma once

#include "platform/script/input_script.h"

namespace platform::detail {

// QRB_RECORD's recording, from the first frame shown on. A file that cannot
// be opened is a bad setting: one line, exit code 2.
void StartSettingsRecording();
// A script's `record start FILE` or `record stop`.
void ApplyRecordCommand(const ScriptCommand& command);
// F11: starts a recording into the first free qrb-rec-NNNN.gif of the
// current directory, or ends the one on; the window's title shows it.
void ToggleWindowRecording();
// The window closes: its recording ends, and a line names the file.
void EndWindowRecording();
// The frame of the retrace that has begun, for every recording on.
void RecordFrame();
// The end of the run: every recording ends with a whole file.
void EndRecordings();

}  // namespace platform::detail
