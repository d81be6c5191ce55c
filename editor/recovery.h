// Keeping what the editor discards. Before a load, an undo or the end of
// the run throws away a picture with unsaved changes, the record a save
// would have written goes to the recovery folder, and the editor goes on
// exactly as it would have: a write that fails costs one line on standard
// error and nothing else.
#pragma once

#include <cstdint>
#include <optional>

#include "resource/recovery_place.h"

namespace editor {

enum class DiscardCause : uint8_t { Load, Undo, Quit, Close, Signal, Error };

// Keeping for this run, in the place given; also keeps the picture when
// the machine ends the program (window closed, stop signal, run-time
// error). Without it nothing is kept.
void StartKeeping(const resource::RecoveryPlace& place);

// Keeps the picture on the canvas if it has unsaved changes.
void KeepIfChanged(DiscardCause cause);

// What this run has kept: the pictures it has in the recovery folder, and
// the picture whose keep failed, when the last keep failed.
struct KeepingState {
  uint32_t kept = 0;
  std::optional<uint16_t> notKept;
};
KeepingState CurrentKeepingState();

// One line on standard error saying how many pictures this run kept and
// where; nothing when it kept none.
void ReportKeptPictures();

void ResetRecovery();

}  // namespace editor
