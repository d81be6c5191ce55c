#include "editor/main_loop.h"

#include <limits>

#include "editor/editor_state.h"
#include "editor/layout.h"
#include "editor/painting/painting_state.h"
#include "editor/picture_io.h"
#include "editor/recovery.h"
#include "editor/save_failure.h"
#include "editor/unsaved_changes.h"
#include "editor/window_title.h"
#include "graphics/frame.h"
#include "platform/pc/timer.h"
#include "toolkit/control.h"
#include "toolkit/event_loop.h"

namespace editor {

LoopStep ActOnCode(uint8_t code) {
  switch (code) {
    case kIdleCode:
      editorState.strokeActive = false;
      editorState.anchorX = kAnchorDropped;
      return LoopStep::NextCode;
    case '+':
    case '-':
    case kPictureSliderCode:
    case 'U':
      return LoopStep::Reload;
    case 'S':
      if (SaveCurrentPicture()) {
        NoteRecordInFile();
      } else {
        // The person meant to keep this work: it stands in the recovery
        // folder before the box waits for them.
        KeepStandingNow();
        ReportSaveFailure();
      }
      return LoopStep::NextCode;
    case 'O':
      editorState.recordBuffer.setPictureType(PictureTypeForToggle(layoutState.typeToggle.value));
      return LoopStep::NextCode;
    case kColourSliderCode:
      graphics::SetColour(static_cast<uint8_t>(kPictureBase + editorState.selectedColour),
                          static_cast<uint8_t>(editorState.redLevel),
                          static_cast<uint8_t>(editorState.greenLevel),
                          static_cast<uint8_t>(editorState.blueLevel));
      return LoopStep::NextCode;
    case 'Q':
      return LoopStep::Quit;
    default:
      return LoopStep::NextCode;
  }
}

namespace {

// The retrace of the main loop's next timed work while no code but the idle
// one comes: the standing keep's. After a second idle code in a row the
// turns until then change nothing (the stroke has ended, the picture was
// looked at after the code before), so the event loop may sleep to it.
uint32_t NextTimedTurn() {
  const TendingDue due = WhenTendingIsDue();
  if (due.everyTurn) return graphics::RetraceCount() + 1;
  if (due.tick) return platform::RetraceReachingTick(*due.tick);
  return std::numeric_limits<uint32_t>::max();
}

}  // namespace

// Before a load replaces the picture, and before the run ends, a picture
// with unsaved changes is kept for recovery. Only a code that may have
// changed the picture (any but the run of idle codes while nothing
// happens) is followed by a look at it, for the title and the standing
// keep. Their file work comes right after a retrace began, and natively in
// the background, so it never holds up the next one.
void RunMainLoop() {
  bool unsaved = false;
  for (;;) {
    if (editorState.currentPicture != editorState.loadedPicture || editorState.lastCode == 'U') {
      KeepIfChanged(editorState.currentPicture == editorState.loadedPicture ? DiscardCause::Undo
                                                                            : DiscardCause::Load);
      LoadCurrentPicture();
      NoteRecordInFile();
      unsaved = false;
      ShowStateInTitle(unsaved);
    }
    LoopStep step = LoopStep::NextCode;
    while (step == LoopStep::NextCode) {
      const uint8_t codeBefore = editorState.lastCode;
      editorState.lastCode = toolkit::RunEventLoop(kIdleCode, toolkit::toolkitState.currentList);
      if (editorState.lastCode == kIdleCode && codeBefore == kIdleCode) {
        toolkit::WaitAfterIdleCode(NextTimedTurn());
      } else {
        graphics::WaitRetrace();
      }
      step = ActOnCode(editorState.lastCode);
      const bool mayHaveChanged = editorState.lastCode != kIdleCode || codeBefore != kIdleCode;
      if (mayHaveChanged) {
        const std::optional<resource::ImageRecord> record = UnsavedRecord();
        unsaved = record.has_value();
        WatchUnsavedRecord(record);
      }
      if (TendStandingKeep() || mayHaveChanged) ShowStateInTitle(unsaved);
    }
    if (step == LoopStep::Quit) {
      KeepIfChanged(DiscardCause::Quit);
      ForgetPicture();
      return;
    }
  }
}

}  // namespace editor
