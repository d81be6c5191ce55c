// Keeping what the editor could lose. While the picture on the canvas has
// unsaved changes, the record a save would write stands in the recovery
// folder (the standing keep), written again soon after each change; before
// a load, an undo or the end of the run throws such a picture away, it is
// kept there for good, with the cause. The editor goes on exactly as it
// would have: a write that fails costs one line on standard error and a
// word in the window's title, nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "resource/image_record.h"
#include "resource/recovery/recovery_place.h"

namespace editor {

enum class DiscardCause : uint8_t { Load, Undo, Quit, Close, Signal, Error, Display };

// A change stands in the folder no later than this many ticks (8.8 s)
// after it was first seen; the main loop looks at least every 12 ticks, so
// a change is kept within 10 seconds, also while changes go on.
inline constexpr uint16_t kStandingKeepDelay = 160;

// Keeping for this run, in the place given; also keeps the picture when
// the machine ends the program (window closed, stop signal, display lost,
// run-time error) and writes the standing keep when the machine asks for a
// keep now. Without it nothing is kept.
void StartKeeping(const resource::RecoveryPlace& place);

// Keeps the picture on the canvas if it has unsaved changes, as an
// ordinary kept picture in place of its standing entry; a standing entry
// of a picture with nothing unsaved goes.
void KeepIfChanged(DiscardCause cause);

// The record a save would write, as the main loop looked at it after a code
// that may have changed the picture (UnsavedRecord): a change that does
// not stand yet starts the delay; nothing unsaved (after a save, or painted
// back) takes the entry away.
void WatchUnsavedRecord(const std::optional<resource::ImageRecord>& record);
// The main loop's turn after every code: writes the standing keep when it
// is due and takes in what the folder answered. True when
// CurrentKeepingState changed since the last turn. (A keep-now request of
// the machine is answered at the poll that brings it, wherever the editor
// waits.)
bool TendStandingKeep();
// Writes the standing keep now if the picture has unsaved changes that do
// not stand yet (a save that failed).
void KeepStandingNow();
// When TendStandingKeep next has work, for a main loop that would sleep
// until input: at every turn while the folder's answer is awaited, at a
// tick count while a change waits for its keep, else only after input.
struct TendingDue {
  bool everyTurn = false;
  std::optional<uint16_t> tick;
};
TendingDue WhenTendingIsDue();

// What this run has kept: the pictures it has in the recovery folder, the
// picture whose keep failed, when the last keep failed, and the private
// folder they went to instead, when the recovery folder may not be used.
struct KeepingState {
  uint32_t kept = 0;
  std::optional<uint16_t> notKept;
  std::string elsewhere;
  bool operator==(const KeepingState&) const = default;
};
KeepingState CurrentKeepingState();

// One line on standard error saying how many pictures this run kept and
// where; nothing when it kept none.
void ReportKeptPictures();

void ResetRecovery();

}  // namespace editor
